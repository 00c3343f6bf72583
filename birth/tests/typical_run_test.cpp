// The typical run, end to end: the whole transcript and what reached the printer.
#include "birth_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// 1950, 1, 1, 0, 2000; a look at TR on the year chart; the table of 1.1 printed;
// the 24-hour chart of 1.1 with a look at TR; its table printed.
const std::string typicalInput = typicalRunInput("P");

const std::string typicalTranscript =
    typicalEntryDialogue + tableIntro +
    "   Day   = " + "   Month = " + "  Name: " + "  Family: " + "Print (P) " +
    "  Time of Birthday: 0.0 H/min    1.1.1950\n" +
    "  Percentage\"s activity for 19 dayes from 1.1.2000\n" + headerLine + "\n\n" +
    expectedRows(1, 4, 1, 2, "\n") + hourIntro + "   Day   = " + "   Month = " + "Print (P) \n" +
    headerLine + "\n\n\n\n" + hourRows("\n");

const std::string printedNineteenDays =
    "Name: Name\r\nFamily: Family\r\n  Time of Birthday: 0.0 H/min    1.1.1950\r\n"
    "Percentage\"s activity for 19 dayes from 1.1.2000\r\n" +
    headerLine + "\r\n" + expectedRows(1, 4, 1, 2, "\r\n");

const std::string printedHours =
    "  Name: Name\r\n  Family: Family\r\n  Time of Birthday: 0.0 H/min    1.1.1950\r\n"
    "  Percentage\"s activity for 24 hours of 1.1.2000\r\n" +
    headerLine + "\r\n" + hourRows("\r\n");

} // namespace

TEST(TypicalRun, RowsOfTheOverview) {
    EXPECT_EQ(expectedRows(1, 4, 1, 2, "\n").substr(0, 61),
              "   67   50   35   25   21   20   22   31   46   64   77   78\n");
    std::string hours = hourRows("\n");
    const std::string hourZero = "   67   48   29   17   10    7    7   12   23   43   64   74\n";
    EXPECT_EQ(hours.substr(0, 61), hourZero);
    EXPECT_EQ(hours.substr(24 * 61), hourZero);
}

TEST(TypicalRun, TranscriptAndPrintedTables) {
    StandInPrinter lp;
    RunResult r = lp.run(typicalInput);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, typicalTranscript);
    ASSERT_EQ(listDir(lp.jobs.path), (std::vector<std::string>{"job-1", "job-2"}));
    EXPECT_EQ(lp.job(1), printedNineteenDays);
    EXPECT_EQ(lp.job(2), printedHours);
}

// Through the real lp and a private CUPS scheduler (a system test).
TEST(PrintService, TheTypicalRunPrintsThroughARealPrintService) {
    TempDir jobs, snapshots;
    RunOptions options;
    options.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
    options.timeoutSeconds = 60;
    RunResult r = runProgram(
        {std::string(SOURCE_DIR) + "/tests/print/with-cups", jobs.path, "--", birthTables},
        typicalInput, options);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, typicalTranscript);
    ASSERT_EQ(listDir(jobs.path), (std::vector<std::string>{"job-1", "job-2"})) << r.err;
    // Each lp asks the scheduler for its job as it starts, and the two start
    // a moment apart: which one gets the first number is the scheduler's
    // race, not the program's. Each table is one job, whole.
    std::vector<std::string> printed = {readFile(jobs.path + "/job-1"),
                                        readFile(jobs.path + "/job-2")};
    std::vector<std::string> expected = {printedNineteenDays, printedHours};
    std::sort(printed.begin(), printed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(printed, expected);
}
