// What reaches the printer, through an lp stand-in on PATH, and what a folder
// of printed tables holds instead; and what the real lp says (PrintService: a
// system test).
#include "birth_test_support.h"
#include "text_screen_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

std::string printedTable(const std::string& name, const std::string& family) {
    return "Name: " + name + "\r\nFamily: " + family +
           "\r\n  Time of Birthday: 0.0 H/min    1.1.1950\r\n"
           "Percentage\"s activity for 19 dayes from 1.1.2000\r\n" +
           headerLine + "\r\n" + expectedRows(1, 4, 1, 2, "\r\n");
}

std::string printedHourTable() {
    return "  Name: Name\r\n  Family: Family\r\n  Time of Birthday: 0.0 H/min    1.1.1950\r\n"
           "  Percentage\"s activity for 24 hours of 1.1.2000\r\n" +
           headerLine + "\r\n" + hourRows("\r\n");
}

// The transcript of the typical entry up to the end of the nineteen-day
// table of 1.1 (no answer is echoed).
const std::string uptoNineteenDayTable =
    typicalEntryDialogue + tableIntro +
    "   Day   = " + "   Month = " + "  Name: " + "  Family: " + "Print (P) " +
    "  Time of Birthday: 0.0 H/min    1.1.1950\n" +
    "  Percentage\"s activity for 19 dayes from 1.1.2000\n" + headerLine + "\n\n" +
    expectedRows(1, 4, 1, 2, "\n");

// Whether the file is there, waiting 10 s at most.
bool appears(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(path)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A report of lp's failure: one line after "Runtime error 160" says why and
// ends with the way round a machine without a printer.
bool saysWhyWithTheHint(const std::string& err) {
    const std::string hint = " (--print-to=FOLDER saves the tables as files)\n";
    return err.find('\n', 18) == err.size() - 1 && err.size() > 18 + hint.size() &&
           err.compare(err.size() - hint.size(), hint.size(), hint) == 0;
}

} // namespace

TEST(Printing, PrintAnswers) {
    struct Case {
        std::string answer;
        bool prints;
    } cases[] = {{"P", true},  {"p", true},   {"print", true}, {"", false},
                 {"n", false}, {" P", false}, {"x P", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        StandInPrinter printer;
        RunResult r = printer.run(tableInput("Name", "Family", c.answer));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto jobs = listDir(printer.jobs.path);
        if (c.prints) {
            ASSERT_EQ(jobs.size(), 1u);
            EXPECT_EQ(readFile(printer.jobs.path + "/job-1"), printedTable("Name", "Family"));
        } else {
            EXPECT_TRUE(jobs.empty());
        }
        // The console shows the same table either way.
        EXPECT_EQ(nineteenDayRows(r.out), expectedRows(1, 4, 1, 2, "\n"));
    }
}

TEST(Printing, NamesAreCutWholeCharacters) {
    struct Case {
        std::string name, family, keptName, keptFamily;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNO",
         "abcdefghijklmnopqrstuv"},
        // Cyrillic letters take two bytes each in UTF-8.
        {"АБВГДЕЖЗИЙКЛМНОПРСТ", "абвгдежзийклмнопрстуфхцчшщ", "АБВГДЕЖЗИЙКЛМНО",
         "абвгдежзийклмнопрстуф"
         "х"},
        {"", "", "", ""},
        {"  Anna Maria  ", "O'Neil; rm -rf \"$HOME\" && echo", "  Anna Maria  ",
         "O'Neil; rm -rf \"$HOME\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPrinter printer;
        RunResult r = printer.run(tableInput(c.name, c.family, "P"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(printer.jobs.path + "/job-1"), printedTable(c.keptName, c.keptFamily));
    }
}

TEST(Printing, BytesOfNoUtf8CharacterPrintAsQuestionMarks) {
    // Names typed in another code page reach the print filter, which reads
    // UTF-8, as valid UTF-8: a "?" for each byte of no character, counted as
    // one character by the cuts; valid UTF-8 unchanged. The same with
    // --window, whose text screen shows each such byte as "?" as it is typed.
    struct Case {
        const char* name;
        std::string typedName, typedFamily;
        std::string shownName, shownFamily; // on the text screen: all that was typed
        std::string printedName, printedFamily;
    } cases[] = {
        {"code page 1251 and code page 866", "\xc8\xe2\xe0\xed", "\x8f\xf1\xe2\xe0", "????", "????",
         "????", "????"},
        {"one byte among UTF-8", "Ив\xe0н", "Smith\xff", "Ив?н", "Smith?", "Ив?н", "Smith?"},
        {"cut at 15 and 22", std::string(20, '\xe9'), "ab" + std::string(30, '\x80'),
         std::string(20, '?'), "ab" + std::string(30, '?'), std::string(15, '?'),
         "ab" + std::string(20, '?')},
    };
    for (const auto& c : cases) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (window ? ", --window" : ""));
            StandInPrinter printer;
            std::vector<std::string> argv{birthTables};
            if (window) {
                argv.push_back("--window");
            }
            RunResult r =
                runProgram(argv, tableInput(c.typedName, c.typedFamily, "P"), printer.options);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(printer.job(), printedTable(c.printedName, c.printedFamily));
            if (window) {
                // At the "Print (P) " question: after five answers, three keys
                // on the chart and its CloseGraph, six reads of the table's
                // dialogue.
                const std::vector<std::string> shots = listDir(printer.snapshots.path);
                ASSERT_GE(shots.size(), 16u);
                const std::vector<std::string> rows = transcriptRows(
                    entryIntro + yearPrompt + "1950\n" + dayPrompt + "1\n" + monthPrompt + "1\n" +
                    timeInstructions + hourPrompt + "0\n" + chartYearPrompt + "2000\n" +
                    tableIntro + "   Day   = 1\n   Month = 1\n  Name: " + c.shownName +
                    "\n  Family: " + c.shownFamily + "\nPrint (P) ");
                EXPECT_TRUE(textRowsAre(readSnapshot(printer.snapshots.path + "/" + shots[15]),
                                        rowsIn(rows)));
            }
        }
    }
}

TEST(Printing, FailuresEndWithRuntimeError160) {
    struct Case {
        const char* name;
        std::string lp; // empty: no lp on PATH at all
    } cases[] = {
        {"lp missing", ""},
        {"lp fails after reading", "#!/bin/sh\ncat >/dev/null\nexit 1\n"},
        {"lp gone at once", "#!/bin/sh\nexit 3\n"},
        {"lp killed", "#!/bin/sh\nkill -9 $$\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPrinter printer(c.lp);
        if (c.lp.empty()) {
            printer.options.env["PATH"] = printer.client.bin.path + "/none";
        }
        RunResult r = printer.run(tableInput("Name", "Family", "P"));
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 160);
        EXPECT_EQ(r.err.substr(0, 18), "Runtime error 160\n");
        EXPECT_TRUE(saysWhyWithTheHint(r.err)) << r.err;
    }
    // Without printing, a missing lp does not matter.
    StandInPrinter none("");
    none.options.env["PATH"] = none.client.bin.path + "/none";
    EXPECT_EQ(none.run(tableInput("Name", "Family", "n")).exitCode, 0);
}

// A table's job is complete once the table is written: at the program's next
// input operation lp's input ends and lp is waited for, while the program
// then waits for its answer. (The stand-in lp puts a job in place once it
// has read all of it, and ends.)
TEST(Printing, EachTableIsHandedOverOnceWritten) {
    StandInPrinter printer;
    Child program([] { execProgram({birthTables}); }, printer.options);
    ASSERT_TRUE(program.send(typicalEntry + yearChartKeys + "1\n1\nName\nFamily\nP\n"));
    ASSERT_TRUE(appears(printer.jobs.path + "/job-1"))
        << "the nineteen-day table's job is not complete while Enter is awaited";
    EXPECT_EQ(printer.job(1), printedTable("Name", "Family"));
    ASSERT_TRUE(program.send("\n1\n1\nx\x1b\nP\n"));
    ASSERT_TRUE(appears(printer.jobs.path + "/job-2"))
        << "the 24-hour table's job is not complete while Enter is awaited";
    EXPECT_EQ(printer.job(2), printedHourTable());
    // The program was still waiting: it goes on to its normal end.
    RunResult r = program.finish("\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, uptoNineteenDayTable.size()), uptoNineteenDayTable);
    EXPECT_TRUE(r.out.ends_with("\n" + hourRows("\n")));
    EXPECT_EQ(listDir(printer.jobs.path), (std::vector<std::string>{"job-1", "job-2"}));
}

// A job the print service refuses ends the run at its table, with lp's
// reason, before the next input operation: whether its input is there
// already or not.
TEST(Printing, ARefusedJobEndsTheRunAtItsTable) {
    const std::string refusal = "lp: Error - No default destination.";
    const std::string report =
        "Runtime error 160\nthe print service did not take the printed text: " + refusal +
        " (--print-to=FOLDER saves the tables as files)\n";
    {
        SCOPED_TRACE("the nineteen-day table, the whole input there");
        StandInPrinter printer("#!/bin/sh\necho '" + refusal + "' >&2\nexit 1\n");
        RunResult r = printer.run(tableInput("Name", "Family", "P"));
        EXPECT_EQ(r.exitCode, 160);
        EXPECT_EQ(r.err, report);
        EXPECT_EQ(r.out, uptoNineteenDayTable);
        // Nothing of the 24-hour chart: the snapshots are the year chart's,
        // as in a run whose input ends at the table's first question.
        StandInPrinter unprinted;
        unprinted.run(typicalEntry + yearChartKeys);
        EXPECT_EQ(listDir(printer.snapshots.path), listDir(unprinted.snapshots.path));
    }
    {
        SCOPED_TRACE("the 24-hour table, the input at its end after the answer P");
        // The first job taken, the second refused after it was read.
        StandInPrinter printer;
        printer.client.replace("#!/bin/sh\ncat > /dev/null\nif [ -e '" + printer.work.path +
                               "/first' ]; then echo '" + refusal + "' >&2; exit 1; fi\n: > '" +
                               printer.work.path + "/first'\n");
        Child program([] { execProgram({birthTables}); }, printer.options);
        ASSERT_TRUE(program.send(typicalEntry + yearChartKeys +
                                 tableAnswers("Name", "Family", "P") + "1\n1\nx\x1b\nP\n"));
        RunResult r = program.finish();
        EXPECT_EQ(r.exitCode, 160) << "the refusal, not the end of input";
        EXPECT_EQ(r.err, report);
        EXPECT_TRUE(r.out.ends_with("\n" + hourRows("\n")));
    }
}

// The report names the print client's own reason: the real lp (a system
// test: cups-client's), with no print service to reach and no default queue.
TEST(PrintService, TheRealLpsReasonWithoutAPrintService) {
    TempDir config;
    RunOptions options;
    options.env["CUPS_SERVER"] = config.path + "/no-scheduler";
    options.env["CUPS_SERVERROOT"] = config.path;
    options.env["PRINTER"] = unsetVariable;
    options.env["LPDEST"] = unsetVariable;
    options.env["ORGANCLOCK_SNAPSHOTS"] = config.path;
    RunResult r = runProgram({birthTables}, tableInput("Name", "Family", "P"), options);
    EXPECT_EQ(r.exitCode, 160);
    EXPECT_EQ(r.err.substr(0, 18), "Runtime error 160\n");
    const std::size_t reason = r.err.find(": lp: ");
    EXPECT_NE(reason, std::string::npos) << r.err;
    EXPECT_TRUE(saysWhyWithTheHint(r.err)) << r.err;
}

namespace {

// A time zone of fixed offset that needs no time zone data: UTC+05:45.
constexpr const char* nepalTime = "XYZ-05:45";
constexpr std::time_t nepalOffsetSeconds = 5 * 3600 + 45 * 60;

// Whether `name` is the file name of `table` handed over between `before`
// and `after`, Nepal time.
bool namedAt(const std::string& name, const std::string& table, std::time_t before,
             std::time_t after) {
    for (std::time_t t = before; t <= after; ++t) {
        const std::time_t shifted = t + nepalOffsetSeconds;
        std::tm utc{};
        gmtime_r(&shifted, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        if (name == "birth-tables-" + table + "-" + stamp + ".txt") {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(PrintTo, EachTableIsAFileOfWhatLpWouldHaveBeenGiven) {
    // The typical run printing both tables, once to the stand-in lp and once
    // into a folder: the same transcript, and in the folder one file a table
    // named by the local time, holding the bytes lp was given, made under the
    // umask. The print service is not used.
    StandInPrinter printer;
    const std::string input = typicalRunInput("P");
    const RunResult printed = printer.run(input);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    ASSERT_EQ(listDir(printer.jobs.path), (std::vector<std::string>{"job-1", "job-2"}));
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask == 022 ? "umask 022" : "umask 077");
        TempDir folder, snapshots, started;
        const StandInLp lp("#!/bin/sh\n: > '" + started.path + "/lp'\nexit 1\n");
        RunOptions options;
        options.env["PATH"] = lp.path();
        options.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
        options.env["TZ"] = nepalTime;
        const std::time_t before = std::time(nullptr);
        Child child(
            [mask, &folder] {
                ::umask(mask);
                execProgram({birthTables, "--print-to=" + folder.path});
            },
            options);
        const RunResult r = child.finish(input);
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, printed.out);
        EXPECT_EQ(listDir(started.path), std::vector<std::string>{}) << "lp was started";
        const std::vector<std::string> names = listDir(folder.path);
        ASSERT_EQ(names.size(), 2u) << "one file a table, no temporary file";
        EXPECT_TRUE(namedAt(names[0], "19-days", before, after)) << names[0];
        EXPECT_TRUE(namedAt(names[1], "24-hours", before, after)) << names[1];
        EXPECT_EQ(readFile(folder.path + "/" + names[0]), printer.job(1));
        EXPECT_EQ(readFile(folder.path + "/" + names[1]), printer.job(2));
        for (const std::string& name : names) {
            struct stat info {};
            ASSERT_EQ(::stat((folder.path + "/" + name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << name;
        }
    }
}

TEST(PrintTo, AFolderThatCannotTakeATableIsRuntimeError160) {
    // The folder there at the start, gone by the time the table is handed
    // over: the report names the file and why, one line.
    TempDir parent, snapshots;
    const std::string folder = parent.path + "/gone";
    std::filesystem::create_directory(folder);
    RunOptions options;
    options.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
    Child program([&folder] { execProgram({birthTables, "--print-to=" + folder}); }, options);
    ASSERT_TRUE(program.send(typicalEntry + yearChartKeys + "1\n1\nName\nFamily\n"));
    ASSERT_TRUE(program.waitFor("Print (P) "));
    std::filesystem::remove(folder);
    const RunResult r = program.finish("P\n\n" + hourRun);
    EXPECT_EQ(r.exitCode, 160);
    const std::string start = "Runtime error 160\nthe printed table cannot be saved as " + folder +
                              "/birth-tables-19-days-";
    const std::string end = ".txt: No such file or directory\n";
    EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
    EXPECT_EQ(r.err.size(), start.size() + 15 + end.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - std::min(r.err.size(), end.size())), end) << r.err;
    EXPECT_EQ(listDir(parent.path), std::vector<std::string>{});
}
