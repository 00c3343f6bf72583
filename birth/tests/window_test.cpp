// The whole run in the window (--window), headless: the text screen of the
// dialogue cell by cell, answers echoed as typed, the same charts as without
// the option, and a run-time error's report on the screen.
#include "birth_test_support.h"
#include "headless_run.h"
#include "text_screen_check.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The typical run answered as in a window: no printing.
const std::string typicalInput = typicalRunInput("n");

// The dialogue of the typical entry with its answers echoed.
const std::string entryEchoed = entryIntro + yearPrompt + "1950\n" + dayPrompt + "1\n" +
                                monthPrompt + "1\n" + timeInstructions + hourPrompt + "0\n" +
                                chartYearPrompt + "2000\n";

// All the text screen shows in the typical run. The line typed to close the
// 24-hour chart ("seen") is not shown: graphics were on.
const std::string typicalScreenText =
    entryEchoed + tableIntro + "   Day   = 1\n" + "   Month = 1\n" + "  Name: Name\n" +
    "  Family: Family\n" + "Print (P) n\n" + "  Time of Birthday: 0.0 H/min    1.1.1950\n" +
    "  Percentage\"s activity for 19 dayes from 1.1.2000\n" + headerLine + "\n\n" +
    expectedRows(1, 4, 1, 2, "\n") + "\n" + hourIntro + "   Day   = 1\n" + "   Month = 1\n" +
    "Print (P) \n" + "n\n" + headerLine + "\n\n\n\n" + hourRows("\n") + "\n";

std::unique_ptr<HeadlessRun> runInWindow(const std::string& input, RunOptions options = {}) {
    return runHeadless(birthTables, input, std::move(options), {"--window"});
}

testing::AssertionResult samePicture(const Snapshot& a, const Snapshot& b) {
    if (a.pixels == b.pixels) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the pictures differ";
}

} // namespace

TEST(WholeRunInTheWindow, TypicalRun) {
    auto run = runInWindow(typicalInput);
    ASSERT_FALSE(run->result.timedOut);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out, "") << "nothing goes to standard output";
    EXPECT_EQ(run->result.err, "");
    // One snapshot at each of the 31 input operations, one at each of the two
    // CloseGraph calls, one at the end.
    ASSERT_EQ(run->files.size(), 34u);

    // Before the year to chart is read: the dialogue so far, answers echoed.
    EXPECT_TRUE(textRowsAre(
        run->shot(5),
        rowsIn(transcriptRows(entryIntro + yearPrompt + "1950\n" + dayPrompt + "1\n" + monthPrompt +
                              "1\n" + timeInstructions + hourPrompt + "0\n" + chartYearPrompt))));
    // After the year chart the text screen is back as it was left.
    EXPECT_TRUE(textRowsAre(run->shot(13),
                            rowsIn(transcriptRows(entryEchoed + tableIntro + "   Day   = "))));
    // At the end: the 24-hour table in its organ colours, the last Enter echoed.
    EXPECT_TRUE(textRowsAre(run->shot(34), rowsIn(transcriptRows(typicalScreenText), -1)));

    // The charts are the pictures of a run without the option, in their places.
    auto charts = runHeadless(birthTables, typicalInput);
    ASSERT_EQ(charts->files.size(), 14u);
    for (std::size_t n = 1; n <= 7; ++n) {
        SCOPED_TRACE("chart snapshot " + std::to_string(n));
        EXPECT_TRUE(samePicture(run->shot(5 + n), charts->shot(n)));
        EXPECT_TRUE(samePicture(run->shot(23 + n), charts->shot(7 + n)));
    }
}

TEST(WholeRunInTheWindow, TypedLinesAreEditedAsTyped) {
    StandInPrinter lp;
    // The name: "Иван", two Backspaces (one BS, one DEL), "ня". The family
    // name: 71 letters reach past column 80 onto the next row, two Backspaces
    // take the last two back across the row end, one more letter fills the row
    // and Enter moves one row further.
    const std::string family = std::string(69, 'b');
    const std::string input = typicalEntry + yearChartKeys + "1\n1\n" + "Иван\b\x7fня\n" + family +
                              "bb\b\bc\n" + "P\n\n" + hourRun;
    auto run = runInWindow(input, lp.options);
    ASSERT_FALSE(run->result.timedOut);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    ASSERT_GE(run->files.size(), 16u);

    // Snapshot 16 is taken at the "Print (P) " question: five answers, three
    // keys on the chart and its CloseGraph, six reads of the table's dialogue.
    auto rows = transcriptRows(entryEchoed + tableIntro + "   Day   = 1\n   Month = 1\n" +
                               "  Name: Ивня\n" + "  Family: " + family + "c");
    // The letter in column 80 moved the cursor to the next row at once, and
    // Enter one row further.
    EXPECT_EQ(rows.back(), "");
    rows.push_back("Print (P) ");
    EXPECT_TRUE(textRowsAre(run->shot(16), rowsIn(rows)));

    // The lines as typed, byte for byte: the name and the first 22 letters of
    // the family name reach the printer.
    ASSERT_EQ(listDir(lp.jobs.path), (std::vector<std::string>{"job-1"}));
    const std::string printed = lp.job();
    EXPECT_EQ(printed.substr(0, printed.find("\r\n", printed.find("Family")) + 2),
              "Name: Ивня\r\nFamily: " + std::string(22, 'b') + "\r\n");
}

TEST(WholeRunInTheWindow, KeysWithoutACharacterAreDroppedFromATypedLine) {
    // Scripted as keys typed into the window: the year of birth 19 PgDn 50,
    // the name Ив Left ан F12 Ctrl+Home.
    StandInPrinter lp;
    const std::string input = "19\x1b[6~50\n1\n1\n0\n2000\n" + yearChartKeys + "1\n1\n" +
                              "Ив\x1b[Dан\x1b[24~\x1b[1;5H\nFamily\nP\n\n" + hourRun;
    auto run = runInWindow(input, lp.options);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    const std::string printed = lp.job();
    EXPECT_EQ(printed.substr(0, printed.find("\r\n") + 2), "Name: Иван\r\n");
    EXPECT_NE(printed.find("1.1.1950"), std::string::npos) << printed;
}

TEST(WholeRunInTheWindow, ATypedLineTakesAtMost255Characters) {
    const std::string input =
        typicalEntry + yearChartKeys + "1\n1\n" + std::string(300, 'x') + "\n";
    auto run = runInWindow(input);
    EXPECT_EQ(run->result.exitCode, 100) << "the input ends at the family name";
    ASSERT_FALSE(run->files.empty());
    // 8 characters of the prompt and 255 typed: three full rows and 23 more.
    // The report starts on a row of its own.
    auto rows = transcriptRows(entryEchoed + tableIntro + "   Day   = 1\n   Month = 1\n" +
                               "  Name: " + std::string(255, 'x') + "\n  Family: \n");
    std::vector<ScreenRow> expected = rowsIn(rows);
    expected.back() = {"Runtime error 100", 12};
    expected.push_back({"end of input", 12});
    EXPECT_TRUE(textRowsAre(run->shot(run->files.size()), expected));
}

TEST(WholeRunInTheWindow, RunTimeErrorsAreReportedOnTheScreen) {
    {
        SCOPED_TRACE("letters at a number prompt");
        auto run = runInWindow("abc\n");
        EXPECT_EQ(run->result.exitCode, 106);
        EXPECT_EQ(run->result.out, "");
        EXPECT_EQ(run->result.err, "Runtime error 106\nnot a number: \"abc\"\n");
        // One snapshot at the read, one after the report.
        ASSERT_EQ(run->files.size(), 2u);
        std::vector<ScreenRow> expected = rowsIn(transcriptRows(entryIntro + yearPrompt + "abc"));
        expected.push_back({"Runtime error 106", 12});
        expected.push_back({"not a number: \"abc\"", 12});
        expected.push_back({"", 0});
        EXPECT_TRUE(textRowsAre(run->shot(2), expected));
    }
    {
        SCOPED_TRACE("a character at the report's cut");
        // The answer's 40th and 41st bytes are one character: the report cuts
        // before it, on standard error and on the screen alike.
        const std::string answer = std::string(39, 'x') + "\u042f\u042f";
        const std::string quoted = "not a number: \"" + std::string(39, 'x') + "...\"";
        auto run = runInWindow(answer + "\n");
        EXPECT_EQ(run->result.exitCode, 106);
        EXPECT_EQ(run->result.err, "Runtime error 106\n" + quoted + "\n");
        ASSERT_EQ(run->files.size(), 2u);
        std::vector<ScreenRow> expected = rowsIn(transcriptRows(entryIntro + yearPrompt + answer));
        expected.push_back({"Runtime error 106", 12});
        expected.push_back({quoted, 12});
        expected.push_back({"", 0});
        EXPECT_TRUE(textRowsAre(run->shot(2), expected));
    }
    {
        SCOPED_TRACE("the input ends on a chart");
        auto run = runInWindow(typicalEntry + "x");
        EXPECT_EQ(run->result.exitCode, 100);
        // Five answers, two key reads on the chart, graphics left, the report.
        ASSERT_EQ(run->files.size(), 9u);
        auto charts = runHeadless(birthTables, typicalEntry + "x");
        ASSERT_GE(charts->files.size(), 2u);
        EXPECT_TRUE(samePicture(run->shot(8), charts->shot(charts->files.size())));
        std::vector<ScreenRow> expected = rowsIn(transcriptRows(entryEchoed));
        expected.back() = {"Runtime error 100", 12};
        expected.push_back({"end of input", 12});
        EXPECT_TRUE(textRowsAre(run->shot(9), expected));
    }
}

TEST(WholeRunInTheWindow, WithoutADisplayEndsAtOnce) {
    RunResult r = runProgram({birthTables, "--window"}, typicalEntry, withoutDisplay());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "") << "no question is asked";
    EXPECT_EQ(r.err, "birth-tables: cannot open a window: no display (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set)\n");
}
