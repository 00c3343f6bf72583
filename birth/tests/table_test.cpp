// The birth data entry and the nineteen-day table, run end to end.
#include "birth_test_support.h"

#include <gtest/gtest.h>

namespace {

// Feeds the input to the program and returns what it printed and how it ended. The temporary
// folder has to live until the program is done, so it is a local here and not a temporary in the
// call.
RunResult runBirth(const std::string& input, RunOptions options = {}) {
    TempDir snapshots;
    // emplace leaves an entry the caller has already put in the options, so a test can name its
    // own snapshot folder.
    options.env.emplace("ORGANCLOCK_SNAPSHOTS", snapshots.path);
    return runProgram({birthTables}, input, options);
}

// The output from the table's introduction to the blank line before its first row, for a birth on
// 1.1.1950 and a table from 1.1.2000. Answers are not echoed, so the prompts follow one another
// without line ends; the rows are left to expectedRows.
std::string typicalTableDialogue(const std::string& printAnswerEcho) {
    (void)printAnswerEcho;
    return tableIntro + "   Day   = " + "   Month = " + "  Name: " + "  Family: " + "Print (P) " +
           "  Time of Birthday: 0.0 H/min    1.1.1950\n" +
           "  Percentage\"s activity for 19 dayes from 1.1.2000\n" + headerLine + "\n\n";
}

} // namespace

TEST(NineteenDayTable, WaitsForEnterAfterTheTable) {
    // Without the last line the program finds the end of input instead.
    RunResult r = runBirth(typicalEntry + yearChartKeys + "1\n1\nName\nFamily\nn\n");
    EXPECT_EQ(r.exitCode, 100);
    // The run must stop between the two tables: no introduction of the 24-hour part, yet a row of
    // the finished nineteen-day table further down.
    EXPECT_EQ(r.out.find(hourIntro), std::string::npos);
    EXPECT_EQ(r.err.substr(0, 18), "Runtime error 100\n");
    EXPECT_NE(r.out.find("   67   50   35"), std::string::npos);
}

// Each refused answer costs one message and one more prompt, and the next answer goes to that
// prompt. The years 1899 and 2021 are refused while 1900 and 2020 pass, so both ends of the range
// are covered. In "times" five answers are refused before 0 is taken, and the instructions come
// again before each new prompt.
TEST(BirthEntry, OutOfRangeAnswersAreAskedAgain) {
    struct Case {
        const char* name;
        std::string input;
        // What the output must begin with, up to the prompt for the charted year.
        std::string dialogue;
    } cases[] = {
        {"years", "1899\n2021\n1900\n1\n1\n0\n2000\n",
         entryIntro + yearPrompt + yearMessage + yearPrompt + yearMessage + yearPrompt + dayPrompt +
             monthPrompt + timeInstructions + hourPrompt + chartYearPrompt},
        {"days", "1950\n0\n-5\n32\n31\n2\n0\n2000\n",
         entryIntro + yearPrompt + dayPrompt + dayMessage + dayPrompt + dayMessage + dayPrompt +
             dayMessage + dayPrompt + monthPrompt + timeInstructions + hourPrompt +
             chartYearPrompt},
        {"months", "1950\n1\n0\n13\n1\n0\n2000\n",
         entryIntro + yearPrompt + dayPrompt + monthPrompt + monthMessage + monthPrompt +
             monthMessage + monthPrompt + timeInstructions + hourPrompt + chartYearPrompt},
        {"times", "1950\n1\n1\n24\n12.60\n7.999\n-0.5\n-3\n0\n2000\n",
         entryIntro + yearPrompt + dayPrompt + monthPrompt + timeInstructions + hourPrompt +
             timeMessage + timeInstructions + hourPrompt + timeMessage + timeInstructions +
             hourPrompt + timeMessage + timeInstructions + hourPrompt + timeMessage +
             timeInstructions + hourPrompt + timeMessage + timeInstructions + hourPrompt +
             chartYearPrompt},
        {"charted years", "1950\n1\n1\n0\n1899\n2021\n2020\n",
         entryIntro + yearPrompt + dayPrompt + monthPrompt + timeInstructions + hourPrompt +
             chartYearPrompt + yearMessage + chartYearPrompt + yearMessage + chartYearPrompt},
        // Several answers on one line; the month answer discards the rest of its line.
        {"one line", "1960 15 3 99\n0\n2000\n",
         entryIntro + yearPrompt + dayPrompt + monthPrompt + timeInstructions + hourPrompt +
             chartYearPrompt},
        // An out-of-range answer typed ahead takes the repeated prompt's turn.
        {"typed ahead", "1850 1990 40 2\n3\n0\n2000\n",
         entryIntro + yearPrompt + yearMessage + yearPrompt + dayPrompt + dayMessage + dayPrompt +
             monthPrompt + timeInstructions + hourPrompt + chartYearPrompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rest of a valid run follows the entry, so one answer too many or too few taken by
        // the entry would shift the later ones. The empty print answer keeps the printer out of
        // it.
        RunResult r = runBirth(c.input + yearChartKeys + tableAnswers("A", "B", "") + hourRun);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, c.dialogue.size()), c.dialogue);
    }
}

// The digits after the point are minutes, with a single digit counting as tens: 21.5 gives 50
// minutes and 21.05 gives 5, which the heading shows without its zero as 21.5. In the wrap case
// 67436 - 65536 = 1900.
TEST(BirthEntry, DerivedValuesReachTheTable) {
    struct Case {
        const char* name;
        std::string entry;
        std::string heading; // the two heading lines of the table
        // The day number is the days of the earlier months plus the day typed: 31 February 1999
        // gives 31 + 31 = 62, and 1 March 2000 gives 31 + 29 + 1 = 61. The cycles expected here
        // equal the years since 1900 modulo 12: 1950 gives 50 mod 12 = 2, 2019 gives 119 mod 12 =
        // 11.
        int birthDayNumber, birthCycle, chartCycle;
    } cases[] = {
        {"21.33", "1950\n1\n1\n21.33\n2000\n", "  Time of Birthday: 21.33 H/min    1.1.1950\n", 1,
         2, 4},
        {"21.5 is 21 h 50 min", "1950\n1\n1\n21.5\n2000\n",
         "  Time of Birthday: 21.50 H/min    1.1.1950\n", 1, 2, 4},
        {"21.05 is 21 h 5 min", "1950\n1\n1\n21.05\n2000\n",
         "  Time of Birthday: 21.5 H/min    1.1.1950\n", 1, 2, 4},
        {"23.59", "1950\n1\n1\n23.59\n2000\n", "  Time of Birthday: 23.59 H/min    1.1.1950\n", 1,
         2, 4},
        {"31 February", "1999\n31\n2\n0\n2019\n", "  Time of Birthday: 0.0 H/min    31.2.1999\n",
         62, 3, 11},
        {"leap birth year", "2000\n1\n3\n0\n1960\n", "  Time of Birthday: 0.0 H/min    1.3.2000\n",
         61, 4, 0},
        {"16-bit wrap", "67436\n1\n1\n0\n67436\n", "  Time of Birthday: 0.0 H/min    1.1.1900\n", 1,
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = runBirth(c.entry + yearChartKeys + tableAnswers("A", "B", "") + hourRun);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The table starts at day 1 in each case, so the rows differ only through the birth data
        // and the charted year.
        std::string rows = expectedRows(1, c.chartCycle, c.birthDayNumber, c.birthCycle, "\n");
        std::size_t at = r.out.find("  Time of Birthday: ");
        // This has to stop the test, since substr at npos would throw.
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(r.out.substr(at, c.heading.size()), c.heading);
        EXPECT_EQ(nineteenDayRows(r.out), rows);
    }
}

TEST(NineteenDayTable, DateEntry) {
    const std::string day = "   Day   = ", month = "   Month = ";
    const std::string dayMsg = "   Thise is mistake! Please input correct number from 1 to 31.\n";
    const std::string monthMsg =
        "    Thise is Mistake!  Please input correct number from 1 to 12."; // no line end
    struct Case {
        const char* name;
        std::string answers;
        std::string dialogue;
        // The day of the year in the first row. For 25 December 2000 it is 335 + 25 = 360, so the
        // nineteenth row is day 378 of a year of 366 days; the count is expected to run on, not to
        // start again at 1.
        int startDayNumber;
        std::string title;
    } cases[] = {
        {"bad days", "0\n-3\n32\n5\n1\n", day + dayMsg + day + dayMsg + day + dayMsg + day + month,
         5, "5.1.2000"},
        {"bad month on the prompt's line", "1\n13\n0\n2\n",
         day + month + monthMsg + month + monthMsg + month, 32, "1.2.2000"},
        {"31 February", "31\n2\n", day + month, 62, "31.2.2000"},
        {"late December runs past the year", "25\n12\n", day + month, 360, "25.12.2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // After the date come name, family, an empty print answer and the Enter awaited after the
        // table.
        RunResult r = runBirth(typicalEntry + yearChartKeys + c.answers + "A\nB\n\n\n" + hourRun);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Ending with the name prompt shows that the date was accepted at that point and not asked
        // for once more.
        std::string expected = tableIntro + c.dialogue + "  Name: ";
        std::size_t at = r.out.find(tableIntro);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(r.out.substr(at, expected.size()), expected);
        // The words before the date and the line end after it pin the whole title: 5.1.2000 cannot
        // be found inside 25.1.2000.
        EXPECT_NE(r.out.find("19 dayes from " + c.title + "\n"), std::string::npos);
        std::string rows = expectedRows(c.startDayNumber, 4, 1, 2, "\n");
        EXPECT_EQ(nineteenDayRows(r.out), rows);
    }
}

// Unlike a number out of range, text that is no number is not asked for again: the run ends with
// error 106.
TEST(ConsoleInput, MalformedNumbersEndTheProgram) {
    struct Case {
        const char* name;
        std::string input;
        std::string lastPrompt;
    } cases[] = {
        {"letters", "19x0\n", yearPrompt},
        {"exponent", "1e3\n", yearPrompt},
        {"point in an integer", "1950\n1.5\n", dayPrompt},
        {"beyond 32 bits", "2147483648\n", yearPrompt},
        {"below 32 bits", "1950\n-2147483649\n", dayPrompt},
        {"lone sign", "1950\n1\n-\n", monthPrompt},
        {"two points", "1950\n1\n1\n21.5.3\n", hourPrompt},
        {"time without digits", "1950\n1\n1\n.5\n", hourPrompt},
        {"date day", typicalEntry + yearChartKeys + "first\n", "   Day   = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Valid answers follow the bad one, so the run cannot be ending for want of input, which
        // would give 100.
        RunResult r = runBirth(c.input + "1\n1\n1\n0\n2000\n");
        EXPECT_EQ(r.exitCode, 106);
        EXPECT_EQ(r.err.substr(0, 18), "Runtime error 106\n");
        // The prompt must be the very last output: no message and no second prompt after the bad
        // number.
        EXPECT_EQ(r.out.substr(r.out.size() - c.lastPrompt.size()), c.lastPrompt);
    }
    // The largest 32-bit values are well formed, and wrap to 16 bits.
    RunResult r = runBirth("2147483647\n-2147483648\n1950\n1\n1\n0\n2000\n" + yearChartKeys +
                           tableAnswers("A", "B", "") + hourRun);
    // The low 16 bits of the first two numbers are 65535 (-1 if signed) and 0. Neither is a year
    // from 1900 to 2020, so both are refused as years and 1950 is the one taken.
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(ConsoleInput, EndOfInputAtEveryRead) {
    // The whole typical run, cut after each answer: every kind of read meets the end.
    const std::vector<std::string> answers = {
        "1950\n", "1\n",      "1\n", "0\n", "2000\n", "x",   "\x1b", "z",    "1\n", "1\n",
        "Name\n", "Family\n", "n\n", "\n",  "1\n",    "1\n", "x",    "\x1b", "\n",  "n\n"};
    std::string input;
    // The bound is inclusive: the last pass gives all the answers and still meets the end, at the
    // Enter awaited after the 24-hour table.
    for (std::size_t i = 0; i <= answers.size(); ++i) {
        SCOPED_TRACE("after " + std::to_string(i) + " answers");
        RunResult r = runBirth(input);
        // A read that kept asking or waiting at the end of input would show up here as a timeout.
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 100);
        EXPECT_EQ(r.err.substr(0, 18), "Runtime error 100\n");
        // The last pass has no further answer to add, and answers[i] would be past the end.
        if (i < answers.size()) {
            input += answers[i];
        }
    }
    // Blank lines only, at a number prompt.
    RunResult r = runBirth("\n\n  \n\t\n");
    // A number prompt skips blank lines while looking for its number, so this is the end of input
    // and not a malformed number (106).
    EXPECT_EQ(r.exitCode, 100);
}

// A CR LF pair has to count as one line end: if its LF ended a second line, the family would be
// read as empty after the name. A CR alone must end a line too.
TEST(ConsoleInput, LineEndsOfEveryKind) {
    for (const std::string& eol : {std::string("\r\n"), std::string("\r")}) {
        std::string input;
        for (const char* a : {"1950", "1", "1", "0", "2000"}) {
            input += a + eol;
        }
        // The chart keys are read one by one and take no line end between them.
        input +=
            yearChartKeys + "1" + eol + "1" + eol + "Name" + eol + "Family" + eol + "n" + eol + eol;
        input += "1" + eol + "1" + eol + "x\x1b" + eol + "n" + eol + eol;
        RunResult r = runBirth(input);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string expected =
            typicalEntryDialogue + typicalTableDialogue("n") + expectedRows(1, 4, 1, 2, "\n");
        // Whatever ends the input lines, the program's own output keeps plain LF.
        EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    }
}
