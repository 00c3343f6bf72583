// Faults from outside, run end to end: closed descriptors, an lp that cannot
// be waited for, answers far too long, output that cannot be written,
// signals, a snapshot folder that cannot take a snapshot, and a signal while
// a snapshot is written.
#include "birth_test_support.h"
#include "child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Under AddressSanitizer the program's memory is the sanitizer's as much as
// its own: the bounds on peak memory hold for the normal build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memoryMeasured = false;
#else
constexpr bool memoryMeasured = true;
#endif
#else
constexpr bool memoryMeasured = true;
#endif
constexpr long memoryBoundKb = 16 * 1024;

const std::string tableRun = tableInput("Name", "Family", "P");

} // namespace

TEST(Faults, ClosedStandardDescriptorsAreNotReused) {
    struct Case {
        const char* name;
        bool out, err;
    } cases[] = {{"output", true, false}, {"error", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPrinter lp;
        lp.options.closeStdout = c.out;
        lp.options.closeStderr = c.err;
        // The input ends on the 24-hour chart: run-time error 100 after a job.
        RunResult r = runProgram({birthTables},
                                 typicalEntry + yearChartKeys +
                                     tableAnswers("Name", "Family", "P") + "1\n1\n",
                                 lp.options);
        EXPECT_EQ(r.exitCode, 100);
        ASSERT_EQ(listDir(lp.jobs.path), (std::vector<std::string>{"job-1"}));
        const std::string job = lp.job();
        EXPECT_EQ(job.substr(0, 12), "Name: Name\r\n") << "nothing else went into the job";
        EXPECT_EQ(job.find("Runtime error"), std::string::npos);
        EXPECT_EQ(job.find("Year of Birth"), std::string::npos);
    }
}

TEST(Faults, AnLpThatCannotBeWaitedForIsAFailure) {
    // SIGCHLD ignored when the program starts (a shell's trap passes it on).
    StandInPrinter lp;
    lp.client.replace("#!/bin/sh\ncat > /dev/null\nexit 1\n");
    RunResult r = runProgram({"/bin/sh", "-c", "trap '' CHLD; exec \"$0\"", birthTables}, tableRun,
                             lp.options);
    EXPECT_EQ(r.exitCode, 160);
    EXPECT_EQ(r.err, "Runtime error 160\nthe print service did not take the printed text"
                     " (--print-to=FOLDER saves the tables as files)\n");
}

// A file of `before`, `count` bytes `fill`, then `after`, written in pieces:
// the test itself never holds it, so that the program's peak memory is its own.
std::string bigInput(const std::string& folder, const std::string& before, char fill,
                     std::size_t count, const std::string& after) {
    const std::string path = folder + "/input";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(before.data(), 1, before.size(), file);
    const std::string piece(1 << 20, fill);
    for (std::size_t left = count; left > 0;) {
        const std::size_t n = std::min(left, piece.size());
        std::fwrite(piece.data(), 1, n, file);
        left -= n;
    }
    std::fwrite(after.data(), 1, after.size(), file);
    std::fclose(file);
    return path;
}

TEST(Faults, AnswersFarTooLong) {
    struct Case {
        const char* name;
        std::string before;
        char fill;
        std::string after;
        int exitCode;
        std::string err;
    };
    constexpr std::size_t size = 100'000'000;
    const std::string tableStart = typicalEntry + yearChartKeys + "1\n1\n";
    const Case cases[] = {
        {"100 MB of blanks before the year", "", ' ', tableRun, 0, ""},
        {"100 MB of zeros before the year", "", '0', tableRun, 0, ""},
        {"a 100 MB name", tableStart, 'N', "\nFamily\nP\n\n" + hourRun, 0, ""},
        {"100 MB of letters as the year", "", 'x', "\n", 106,
         "Runtime error 106\nnot a number: \"" + std::string(40, 'x') + "...\"\n"},
        {"a real far out of range", "1950\n1\n1\n1", '0', "\n", 106,
         "Runtime error 106\nnumber out of range: \"1" + std::string(39, '0') + "...\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPrinter lp;
        TempDir folder;
        lp.options.stdinFile = bigInput(folder.path, c.before, c.fill,
                                        c.exitCode == 106 && c.fill == '0' ? 309 : size, c.after);
        RunResult r = runProgram({birthTables}, "", lp.options);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
        if (memoryMeasured) {
            EXPECT_LT(r.maxRssKb, memoryBoundKb) << "memory does not follow the input";
        }
        if (c.exitCode == 0) {
            EXPECT_EQ(nineteenDayRows(r.out), expectedRows(1, 4, 1, 2, "\n"));
        }
    }
}

TEST(Faults, ATextAnswerKeepsItsLimitWhateverItsBytes) {
    // A lead byte and 10 MB of continuation bytes: the lead byte with the one
    // continuation byte it announces is one character, each further one is
    // one more; 15 characters are kept, and printed as valid UTF-8: the
    // character, then a "?" for each byte of no character.
    StandInPrinter lp;
    TempDir folder;
    lp.options.stdinFile = bigInput(folder.path, typicalEntry + yearChartKeys + "1\n1\n\xd0",
                                    '\x80', 10'000'000, "\nFamily\nP\n\n" + hourRun);
    RunResult r = runProgram({birthTables}, "", lp.options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lp.job().substr(0, 6 + 16 + 2), "Name: \xd0\x80" + std::string(14, '?') + "\r\n");
    if (memoryMeasured) {
        EXPECT_LT(r.maxRssKb, memoryBoundKb);
    }
}

TEST(Faults, OutputThatCannotBeWrittenIsRuntimeError101) {
    StandInPrinter lp;
    lp.options.stdoutFile = "/dev/full";
    RunResult r = runProgram({birthTables}, tableRun, lp.options);
    EXPECT_EQ(r.exitCode, 101);
    EXPECT_EQ(r.err, "Runtime error 101\nstandard output cannot be written: No space left on "
                     "device\n");
}

TEST(Faults, SignalsEndTheProgramAsTheSignalWould) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        for (bool ignored : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (ignored ? ", ignored at the start" : ""));
            Child child([sig, ignored] {
                ::signal(sig, ignored ? SIG_IGN : SIG_DFL);
                execProgram({birthTables});
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ::kill(child.pid(), sig);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            child.closeInput(); // the end of input, for a program still waiting
            const RunResult r = child.finish();
            if (ignored) {
                EXPECT_TRUE(r.signal == 0 && r.exitCode == 100)
                    << "an ignored signal stays ignored; " << r.err;
            } else {
                EXPECT_EQ(r.signal, sig);
            }
        }
    }
}

TEST(Faults, SnapshotFoldersThatCannotTakeASnapshot) {
    const std::string input = typicalEntry + yearChartKeys;
    {
        SCOPED_TRACE("a missing folder");
        TempDir parent;
        RunOptions options;
        options.env["ORGANCLOCK_SNAPSHOTS"] = parent.path + "/missing";
        RunResult r = runProgram({birthTables}, input, options);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "birth-tables: cannot write the snapshot " + parent.path +
                             "/missing/0001.png: No such file or directory\n");
    }
    {
        SCOPED_TRACE("a planted symbolic link");
        TempDir folder, elsewhere;
        writeFile(elsewhere.path + "/precious", "keep me");
        fs::create_symlink(elsewhere.path + "/precious", folder.path + "/0002.png");
        RunOptions options;
        options.env["ORGANCLOCK_SNAPSHOTS"] = folder.path;
        RunResult r = runProgram({birthTables}, tableInput("Name", "Family", "n"), options);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(elsewhere.path + "/precious"), "keep me");
        EXPECT_FALSE(fs::is_symlink(folder.path + "/0002.png"));
    }
    {
        SCOPED_TRACE("a full folder");
        TempDir folder;
        if (::geteuid() != 0 ||
            ::mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=12k") != 0) {
            GTEST_SKIP() << "a small tmpfs needs root";
        }
        RunOptions options;
        options.env["ORGANCLOCK_SNAPSHOTS"] = folder.path;
        RunResult r = runProgram({birthTables}, input, options);
        const std::vector<std::string> left = listDir(folder.path);
        ::umount(folder.path.c_str());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.substr(0, 40), "birth-tables: cannot write the snapshot ");
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        for (const std::string& name : left) {
            EXPECT_EQ(name.find(".XXX"), std::string::npos);
            EXPECT_NE(name[0], '.') << "no temporary file is left: " << name;
        }
    }
}

TEST(Faults, SnapshotsAreMadeUnderTheUmask) {
    // Under the shell's usual umask a snapshot is readable by all, as the
    // shell's own files are; under 077 by its owner alone.
    for (mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask == 022 ? "umask 022" : "umask 077");
        TempDir folder;
        RunOptions options;
        options.env["ORGANCLOCK_SNAPSHOTS"] = folder.path;
        Child child(
            [mask] {
                ::umask(mask);
                execProgram({birthTables});
            },
            options);
        const RunResult r = child.finish(tableInput("Name", "Family", "n"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> names = listDir(folder.path);
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            EXPECT_EQ(fs::status(folder.path + "/" + name).permissions(),
                      mask == 022 ? fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::group_read | fs::perms::others_read
                                  : fs::perms::owner_read | fs::perms::owner_write)
                << name;
        }
    }
}

namespace {

bool holdsTemporaryFile(const std::string& folder) {
    const std::vector<std::string> names = listDir(folder);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return name[0] == '.'; });
}

} // namespace

TEST(Faults, ASignalWhileASnapshotIsWrittenLeavesNoTemporaryFile) {
    // A storm of 20,000 keys on the year chart: a snapshot at every key read.
    // The program is stopped (SIGSTOP) at random moments until it is caught
    // with a snapshot's temporary file in the folder; the signal is sent
    // then, and taken the moment it is continued, while that file is written
    // or before it is put in place.
    TempDir inputFolder;
    std::string storm = typicalEntry + "x";
    for (int i = 0; i < 20'000; ++i) {
        storm += "\x1b[C"; // Right
    }
    const std::string input = inputFolder.path + "/storm";
    writeFile(input, storm);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pauseUs(0, 2000);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", attempt " + std::to_string(attempt));
            TempDir folder;
            RunOptions options;
            options.env["ORGANCLOCK_SNAPSHOTS"] = folder.path;
            options.stdinFile = input;
            Child child([] { execProgram({birthTables}); }, options);
            bool caught = false;
            for (int tries = 0; tries < 5000 && !caught; ++tries) {
                std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
                ::kill(child.pid(), SIGSTOP);
                int status = 0;
                if (::waitpid(child.pid(), &status, WUNTRACED) != child.pid() ||
                    !WIFSTOPPED(status)) {
                    break; // it ended
                }
                caught = holdsTemporaryFile(folder.path);
                if (caught) {
                    ::kill(child.pid(), sig);
                }
                ::kill(child.pid(), SIGCONT);
            }
            ASSERT_TRUE(caught) << "never caught writing a snapshot";
            const RunResult r = child.finish();
            EXPECT_EQ(r.signal, sig) << r.err;
            for (const std::string& name : listDir(folder.path)) {
                EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
            }
        }
    }
}
