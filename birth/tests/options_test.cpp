// The options of a run: --any-year (every year question takes 1900 to 9999)
// and --ask-again (a malformed number answer is asked again), headless, in
// the terminal mode and in the window; and the typical run, answered well,
// the same byte for byte with and without them.
#include "birth_test_support.h"
#include "headless_run.h"
#include "text_screen_check.h"
#include "year_chart_check.h"

#include <gtest/gtest.h>

namespace {

const std::string anyYearMessage =
    "  Thise is mistake! Please input correct number from 1900 to 9999.\n";
const std::string dateDay = "   Day   = ", dateMonth = "   Month = ";
const std::string dateDayMessage =
    "   Thise is mistake! Please input correct number from 1 to 31.\n";
const std::string dateMonthMessage =
    "    Thise is Mistake!  Please input correct number from 1 to 12."; // no line end

std::unique_ptr<HeadlessRun> runWith(const std::vector<std::string>& arguments,
                                     const std::string& input) {
    return runHeadless(birthTables, input, {}, arguments);
}

// The text from `anchor` on (from the start where `anchor` is empty), or
// "(no ...)" where the anchor is not there.
std::string from(const std::string& out, const std::string& anchor) {
    const std::size_t at = out.find(anchor);
    return at == std::string::npos ? "(no " + anchor + ")" : out.substr(at);
}

std::string startOf(const std::string& text, std::size_t size) {
    return text.substr(0, size);
}

} // namespace

TEST(AnyYear, ABirthIn2024TheYear2026) {
    // Worked out from the rules by hand: born 1 March 2024, a leap year, so
    // day 31 + 29 + 1 = 61, the cycle (2024 - 1900) mod 12 = 4; the year
    // 2026 charted, cycle 126 mod 12 = 6. The table from 1 January, printed.
    StandInPrinter lp;
    const std::string input =
        "2024\n1\n3\n0\n2026\n" + yearChartKeys + tableAnswers("Anna", "Smith", "P") + hourRun;
    RunResult r = lp.run(input, {"--any-year"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(startOf(r.out, typicalEntryDialogue.size()), typicalEntryDialogue);
    const std::string heading = "  Time of Birthday: 0.0 H/min    1.3.2024\n"
                                "  Percentage\"s activity for 19 dayes from 1.1.2026\n";
    EXPECT_EQ(startOf(from(r.out, "  Time of Birthday: "), heading.size()), heading);

    const activity_oracle::Person person{6, 61, 4};
    const std::string rows = expectedRows(1, 6, 61, 4, "\n");
    // The first row as worked out by hand from the formula.
    EXPECT_EQ(rows.substr(0, 61), "   37   31   29   29   29   31   38   50   63   68   63   50\n");
    EXPECT_EQ(nineteenDayRows(r.out), rows);
    EXPECT_EQ(lp.job(1), "Name: Anna\r\nFamily: Smith\r\n"
                         "  Time of Birthday: 0.0 H/min    1.3.2024\r\n"
                         "Percentage\"s activity for 19 dayes from 1.1.2026\r\n" +
                             headerLine + "\r\n" + expectedRows(1, 6, 61, 4, "\r\n"));

    // The year chart of 2026 for this person, its first snapshot.
    const std::vector<std::string> shots = listDir(lp.snapshots.path);
    ASSERT_FALSE(shots.empty());
    expectFullYearChart(readSnapshot(lp.snapshots.path + "/" + shots[0]), person);
}

TEST(AnyYear, YearsUpTo9999AndTheGregorianRule) {
    struct Case {
        const char* name;
        std::string entry, date;
        std::string dialogue; // of the entry
        std::string heading;  // the table's two heading lines
        int startDayNumber, chartCycle, birthDayOfYear, birthCycle;
    };
    const std::string untilTheChartYear =
        dayPrompt + monthPrompt + timeInstructions + hourPrompt + chartYearPrompt;
    const Case cases[] = {
        // 9999 is no leap year (31 December is day 365) and the cycle's last
        // year: (9999 - 1900) mod 12 = 11. 10000 and 1899 are asked again.
        {"the last year", "10000\n9999\n31\n12\n0\n10000\n1899\n9999\n", "31\n12\n",
         entryIntro + yearPrompt + anyYearMessage + yearPrompt + untilTheChartYear +
             anyYearMessage + chartYearPrompt + anyYearMessage + chartYearPrompt,
         "  Time of Birthday: 0.0 H/min    31.12.9999\n"
         "  Percentage\"s activity for 19 dayes from 31.12.9999\n",
         365, 11, 365, 11},
        // 2100 is no leap year, 2400 is: 1 March is day 60 and 61; both are
        // cycle 8 (200 and 500 mod 12).
        {"2100, a common year", "1950\n1\n1\n0\n2100\n", "1\n3\n",
         entryIntro + yearPrompt + untilTheChartYear,
         "  Time of Birthday: 0.0 H/min    1.1.1950\n"
         "  Percentage\"s activity for 19 dayes from 1.3.2100\n",
         60, 8, 1, 2},
        {"2400, a leap year", "1950\n1\n1\n0\n2400\n", "1\n3\n",
         entryIntro + yearPrompt + untilTheChartYear,
         "  Time of Birthday: 0.0 H/min    1.1.1950\n"
         "  Percentage\"s activity for 19 dayes from 1.3.2400\n",
         61, 8, 1, 2},
        // Born 29 February 2096, a leap year: day 60.
        {"a leap birth year", "2096\n29\n2\n0\n2000\n", "1\n1\n",
         entryIntro + yearPrompt + untilTheChartYear,
         "  Time of Birthday: 0.0 H/min    29.2.2096\n"
         "  Percentage\"s activity for 19 dayes from 1.1.2000\n",
         1, 4, 60, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run =
            runWith({"--any-year"}, c.entry + yearChartKeys + c.date + "A\nB\n\n\n" + hourRun);
        const RunResult& r = run->result;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(startOf(r.out, c.dialogue.size()), c.dialogue);
        EXPECT_EQ(startOf(from(r.out, "  Time of Birthday: "), c.heading.size()), c.heading);
        EXPECT_EQ(nineteenDayRows(r.out), expectedRows(c.startDayNumber, c.chartCycle,
                                                       c.birthDayOfYear, c.birthCycle, "\n"));
    }
    // The first row of 31.12.9999 as worked out by hand from the formula.
    EXPECT_EQ(expectedRows(365, 11, 365, 11, "\n").substr(0, 61),
              "   96   96   80   56   33   19   13   13   19   33   56   80\n");
}

TEST(AnyYear, WithoutItTheRangeEndsIn2020) {
    auto run = runWith({}, "2024\n1950\n1\n1\n0\n2026\n2000\n" + yearChartKeys +
                               tableAnswers("A", "B", "") + hourRun);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    const std::string dialogue = entryIntro + yearPrompt + yearMessage + yearPrompt + dayPrompt +
                                 monthPrompt + timeInstructions + hourPrompt + chartYearPrompt +
                                 yearMessage + chartYearPrompt;
    EXPECT_EQ(startOf(run->result.out, dialogue.size()), dialogue);
}

TEST(AskAgain, EveryNumberQuestion) {
    // Each question of the run given malformed answers: its own message (the
    // date's month message without a line end; the time's with the two
    // instruction lines again), the question again, the rest of the line
    // dropped. `dialogue` is the transcript from `anchor` on.
    struct Case {
        const char* name;
        std::string input;
        std::string anchor;
        std::string dialogue;
        std::string heading = "  Time of Birthday: 0.0 H/min    1.1.1950\n"
                              "  Percentage\"s activity for 19 dayes from 1.1.2000\n";
    };
    const std::string rest = yearChartKeys + tableAnswers("A", "B", "") + hourRun;
    const std::string afterTheDay = monthPrompt + timeInstructions + hourPrompt + chartYearPrompt;
    const std::string afterTheTime = chartYearPrompt + tableIntro;
    const std::string hugeReal = std::string(400, '9') + ".5";
    const Case cases[] = {
        {"year of birth", "abc\n1950\n1\n1\n0\n2000\n" + rest, "",
         entryIntro + yearPrompt + yearMessage + yearPrompt + dayPrompt + afterTheDay},
        // The year of birth beyond 32 bits, the rest of its line never read.
        {"beyond 32 bits, the rest of the line dropped",
         "99999999999 1960 5\n1950\n1\n1\n0\n2000\n" + rest, "",
         entryIntro + yearPrompt + yearMessage + yearPrompt + dayPrompt + afterTheDay},
        {"empty lines still wait", "\n\nabc\n\n  \n1950\n1\n1\n0\n2000\n" + rest, "",
         entryIntro + yearPrompt + yearMessage + yearPrompt + dayPrompt + afterTheDay},
        {"day of birth", "1950\n1x\n-\n1\n1\n0\n2000\n" + rest, "",
         entryIntro + yearPrompt + dayPrompt + dayMessage + dayPrompt + dayMessage + dayPrompt +
             afterTheDay},
        // The month discards its line anyway; 5 is not taken.
        {"month of birth", "1950\n1\n1.0 5\n1\n0\n2000\n" + rest, "",
         entryIntro + yearPrompt + dayPrompt + monthPrompt + monthMessage + monthPrompt +
             timeInstructions + hourPrompt + chartYearPrompt},
        {"time of birth", "1950\n1\n1\n21:5\n21:33:00\n1e3\n" + hugeReal + "\n0\n2000\n" + rest,
         hourPrompt,
         hourPrompt + timeMessage + timeInstructions + hourPrompt + timeMessage + timeInstructions +
             hourPrompt + timeMessage + timeInstructions + hourPrompt + timeMessage +
             timeInstructions + hourPrompt + afterTheTime},
        // Well formed with the option: H:MM and H,MM are H.MM.
        {"time as H:MM", "1950\n1\n1\n21:33\n2000\n" + rest, hourPrompt, hourPrompt + afterTheTime,
         "  Time of Birthday: 21.33 H/min    1.1.1950\n"},
        {"time as H,MM", "1950\n1\n1\n21,05\n2000\n" + rest, hourPrompt, hourPrompt + afterTheTime,
         "  Time of Birthday: 21.5 H/min    1.1.1950\n"},
        {"time as H:MM out of range", "1950\n1\n1\n24:00\n7:60\n07:30\n2000\n" + rest, hourPrompt,
         hourPrompt + timeMessage + timeInstructions + hourPrompt + timeMessage + timeInstructions +
             hourPrompt + afterTheTime,
         "  Time of Birthday: 7.30 H/min    1.1.1950\n"},
        {"year to chart", "1950\n1\n1\n0\n2000x 2000\n2000\n" + rest, chartYearPrompt,
         chartYearPrompt + yearMessage + chartYearPrompt + tableIntro},
        // The nineteen-day table's date: 7 is dropped with "x".
        {"the table's day", typicalEntry + yearChartKeys + "x 7\n5\n1\nA\nB\n\n\n" + hourRun,
         tableIntro, tableIntro + dateDay + dateDayMessage + dateDay + dateMonth + "  Name: ",
         "  Time of Birthday: 0.0 H/min    1.1.1950\n"
         "  Percentage\"s activity for 19 dayes from 5.1.2000\n"},
        {"the table's month", typicalEntry + yearChartKeys + "1\nfoo\n2\nA\nB\n\n\n" + hourRun,
         tableIntro, tableIntro + dateDay + dateMonth + dateMonthMessage + dateMonth + "  Name: ",
         "  Time of Birthday: 0.0 H/min    1.1.1950\n"
         "  Percentage\"s activity for 19 dayes from 1.2.2000\n"},
        // The 24-hour chart's date.
        {"the 24-hour chart's day",
         typicalEntry + yearChartKeys + tableAnswers("A", "B", "") + "1.\n1\n1\nx\x1b\nn\n\n",
         hourIntro, hourIntro + dateDay + dateDayMessage + dateDay + dateMonth + "Print (P) "},
        {"the 24-hour chart's month",
         typicalEntry + yearChartKeys + tableAnswers("A", "B", "") + "1\n+\n1\nx\x1b\nn\n\n",
         hourIntro, hourIntro + dateDay + dateMonth + dateMonthMessage + dateMonth + "Print (P) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runWith({"--ask-again"}, c.input);
        const RunResult& r = run->result;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(startOf(from(r.out, c.anchor), c.dialogue.size()), c.dialogue);
        EXPECT_EQ(startOf(from(r.out, "  Time of Birthday: "), c.heading.size()), c.heading);
    }
}

TEST(AskAgain, TheEndsThatStay) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int exitCode;
        std::string lastOutput; // what the transcript ends with
    };
    const Case cases[] = {
        // The end of input still ends the run, after the message.
        {"the end of input after a malformed answer",
         {"--ask-again"},
         "1950\nabc\n",
         100,
         dayMessage + dayPrompt},
        {"the end of input within a malformed answer's line",
         {"--ask-again"},
         "1950\n1\n1\n21:5",
         100,
         timeMessage + timeInstructions + hourPrompt},
        // Without the option a clock time is malformed as before.
        {"H:MM without the option", {}, "1950\n1\n1\n21:33\n2000\n", 106, hourPrompt},
        {"H,MM without the option", {"--any-year"}, "1950\n1\n1\n21,33\n2000\n", 106, hourPrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runWith(c.arguments, c.input);
        const RunResult& r = run->result;
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err.substr(0, 18), "Runtime error " + std::to_string(c.exitCode) + "\n");
        ASSERT_GE(r.out.size(), c.lastOutput.size());
        EXPECT_EQ(r.out.substr(r.out.size() - c.lastOutput.size()), c.lastOutput);
    }
}

TEST(Options, TheTypicalRunIsTheSameWithThem) {
    // The README's run and the typical run with both tables printed: the
    // transcript, every snapshot and every print job byte for byte, in the
    // terminal mode and in the window.
    const std::string readmeRun =
        "1950\n1\n1\n0\n2000\nx\033z1\n1\nAnna\nSmith\nn\n\n1\n1\nx\033\nn\n\n";
    const std::vector<std::vector<std::string>> optionSets = {
        {"--ask-again"}, {"--any-year"}, {"--any-year", "--ask-again"}};
    for (const std::string& input : {readmeRun, typicalRunInput("P")}) {
        for (bool window : {false, true}) {
            const std::vector<std::string> base =
                window ? std::vector<std::string>{"--window"} : std::vector<std::string>{};
            StandInPrinter plainLp;
            const RunResult plain = plainLp.run(input, base);
            ASSERT_EQ(plain.exitCode, 0) << plain.err;
            const std::vector<std::string> plainShots = listDir(plainLp.snapshots.path);
            const std::vector<std::string> plainJobs = listDir(plainLp.jobs.path);
            ASSERT_GE(plainShots.size(), 8u);
            for (std::vector<std::string> options : optionSets) {
                options.insert(options.begin(), base.begin(), base.end());
                std::string shown;
                for (const std::string& o : options) {
                    shown += o + " ";
                }
                SCOPED_TRACE(shown + (input == readmeRun ? "on the README's run" : "printing"));
                StandInPrinter lp;
                const RunResult r = lp.run(input, options);
                EXPECT_EQ(r.exitCode, 0);
                EXPECT_EQ(r.out, plain.out);
                EXPECT_EQ(r.err, plain.err);
                ASSERT_EQ(listDir(lp.snapshots.path), plainShots);
                for (const std::string& file : plainShots) {
                    EXPECT_TRUE(readFile(lp.snapshots.path + "/" + file) ==
                                readFile(plainLp.snapshots.path + "/" + file))
                        << file << " differs";
                }
                ASSERT_EQ(listDir(lp.jobs.path), plainJobs);
                for (const std::string& job : plainJobs) {
                    EXPECT_EQ(readFile(lp.jobs.path + "/" + job),
                              readFile(plainLp.jobs.path + "/" + job));
                }
            }
        }
    }
}

TEST(Options, InTheWindow) {
    // Typed into the window: a malformed year, one past 9999, then born
    // 1.3.2024 at 21:33, the year 2026. The text screen shows the answers
    // and the messages of the wider range; the year chart is the one of the
    // same answers, well formed, without the window.
    const std::string after = yearChartKeys + "1\n1\nAnna\nSmith\nn\n\n" + hourRun;
    auto run = runWith({"--window", "--any-year", "--ask-again"},
                       "abc\n10000\n2024\n1\n3\n21:33\n2026\n" + after);
    ASSERT_FALSE(run->result.timedOut);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out, "");
    EXPECT_EQ(run->result.err, "");
    ASSERT_GE(run->files.size(), 11u);
    // Snapshot 7 is taken at the year to chart: three years, day, month, time.
    EXPECT_TRUE(textRowsAre(
        run->shot(7),
        rowsIn(transcriptRows(entryIntro + yearPrompt + "abc\n" + anyYearMessage + yearPrompt +
                              "10000\n" + anyYearMessage + yearPrompt + "2024\n" + dayPrompt +
                              "1\n" + monthPrompt + "3\n" + timeInstructions + hourPrompt +
                              "21:33\n" + chartYearPrompt))));
    auto plain = runWith({"--any-year"}, "2024\n1\n3\n21.33\n2026\n" + after);
    ASSERT_EQ(plain->result.exitCode, 0) << plain->result.err;
    for (std::size_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE("year chart snapshot " + std::to_string(n));
        EXPECT_TRUE(run->shot(7 + n).pixels == plain->shot(n).pixels);
    }
    expectFullYearChart(plain->shot(1), {6, 61, 4});
}
