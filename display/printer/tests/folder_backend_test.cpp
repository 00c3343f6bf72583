// The back end that keeps each printed table as a file in a folder: the
// names, a name already taken, a write that fails and a signal while a file
// is written. Each case runs in a child of its own, as the program would.
#include "child.h"
#include "full_disk.h"
#include "printer/folder_backend.h"
#include "printer/printer.h"
#include "run_program.h"
#include "system/ends.h"
#include "system/os.h"
#include "system/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A time zone of fixed offset that needs no time zone data: UTC+05:45.
constexpr const char* nepalTime = "XYZ-05:45";
constexpr std::time_t nepalOffsetSeconds = 5 * 3600 + 45 * 60;

// YYYYMMDD-HHMMSS of the time `t` at `offsetSeconds` east of UTC.
std::string stampAt(std::time_t t, std::time_t offsetSeconds) {
    const std::time_t shifted = t + offsetSeconds;
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

// Runs `body` in a child that starts as the program does and keeps its
// printed tables in `folder`; the body ends with the program's end.
RunResult printingTo(const std::string& folder, const std::function<void()>& body,
                     RunOptions options = {}) {
    return runInChild(
        [&] {
            startSystem();
            setPrintBackend(folderPrintBackend("birth-tables", folder));
            body();
            endProgram(0);
        },
        "", options);
}

// A printed table of one line and a last line without its line end, on a
// channel of its own open until the end, as the program's.
PrinterChannel channels[2];
int channelsUsed = 0;
void printTable(const char* table) {
    PrinterChannel& channel = channels[channelsUsed++];
    rewritePrinter(channel, "prn", table);
    printerWriteLine(channel, "   67   50   35");
    printerWrite(channel, "Иван\xff");
}
const std::string printedTable = "   67   50   35\r\nИван?";

} // namespace

TEST(FolderBackend, TablesAreNamedByTableAndTheLocalTimeOfTheirHandOver) {
    // Both tables handed over at the end, named by the local time then: in
    // UTC and in a zone 5 h 45 min east of it, where the date of the name can
    // differ from UTC's.
    struct Case {
        const char* zone;
        std::time_t offsetSeconds;
    } cases[] = {{"UTC0", 0}, {nepalTime, nepalOffsetSeconds}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        TempDir folder;
        RunOptions options;
        options.env["TZ"] = c.zone;
        const std::time_t before = std::time(nullptr);
        const RunResult r = printingTo(
            folder.path,
            [] {
                printTable("19-days");
                printTable("24-hours");
            },
            options);
        const std::time_t after = std::time(nullptr);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> names = listDir(folder.path);
        ASSERT_EQ(names.size(), 2u) << "one file a table, no temporary file";
        bool named = false;
        for (std::time_t t = before; t <= after && !named; ++t) {
            const std::string stamp = stampAt(t, c.offsetSeconds);
            named = names[0] == "birth-tables-19-days-" + stamp + ".txt" &&
                    names[1] == "birth-tables-24-hours-" + stamp + ".txt";
        }
        EXPECT_TRUE(named) << names[0] << ", " << names[1];
        for (const std::string& name : names) {
            EXPECT_EQ(readFile(folder.path + "/" + name), printedTable) << name;
        }
    }
}

TEST(FolderBackend, ANameTakenGetsTwoThenThree) {
    // Someone's file of the name the first table would get: it stays, and the
    // tables of that second get -2 and -3. The folder given with its final
    // slash is the same folder. Tried again where the second changed meanwhile.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TempDir folder;
        RunOptions options;
        options.env["TZ"] = nepalTime;
        const std::time_t before = std::time(nullptr);
        const std::string taken =
            "birth-tables-19-days-" + stampAt(before, nepalOffsetSeconds) + ".txt";
        writeFile(folder.path + "/" + taken, "keep me");
        const RunResult r = printingTo(
            folder.path + "/",
            [] {
                printTable("19-days");
                printTable("19-days");
            },
            options);
        if (std::time(nullptr) != before) {
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string stem = taken.substr(0, taken.size() - 4);
        EXPECT_EQ(listDir(folder.path),
                  (std::vector<std::string>{stem + "-2.txt", stem + "-3.txt", taken}));
        EXPECT_EQ(readFile(folder.path + "/" + taken), "keep me");
        EXPECT_EQ(readFile(folder.path + "/" + stem + "-2.txt"), printedTable);
        EXPECT_EQ(readFile(folder.path + "/" + stem + "-3.txt"), printedTable);
        return;
    }
    FAIL() << "the second changed during every attempt";
}

TEST(FolderBackend, AFailingWriteIsRuntimeError160WithItsReason) {
    // The reason names the file and the system's error, one line; nothing is
    // left in the folder.
    struct Case {
        const char* name;
        void (*fail)(os::Calls& calls);
        const char* folder; // under the test's folder
        const char* why;
    };
    const Case cases[] = {
        {"no room for the file", [](os::Calls& calls) { calls.open = full_disk::open; }, "",
         "No space left on device"},
        {"no room for its bytes", [](os::Calls& calls) { calls.write = full_disk::write; }, "",
         "No space left on device"},
        {"the failure told at close", [](os::Calls& calls) { calls.close = full_disk::close; }, "",
         "No space left on device"},
        {"no room for its name",
         [](os::Calls& calls) { calls.renameNoReplace = full_disk::rename; }, "",
         "No space left on device"},
        {"the folder removed", [](os::Calls&) {}, "/gone", "No such file or directory"},
        {"a line end in the folder's name, removed", [](os::Calls&) {}, "/gone\nnext",
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temporary;
        const std::string folder = temporary.path + c.folder;
        std::string shown = folder;
        std::replace(shown.begin(), shown.end(), '\n', '?');
        const RunResult r = printingTo(folder, [&c] {
            c.fail(os::calls);
            printTable("19-days");
        });
        EXPECT_EQ(r.exitCode, 160);
        const std::string start = "Runtime error 160\nthe printed table cannot be saved as " +
                                  shown + "/birth-tables-19-days-";
        const std::string end = std::string(".txt: ") + c.why + "\n";
        EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
        ASSERT_GE(r.err.size(), start.size() + 15 + end.size()) << r.err;
        EXPECT_EQ(r.err.substr(start.size() + 15), end) << r.err;
        EXPECT_EQ(listDir(temporary.path), std::vector<std::string>{}) << "nothing is left";
    }
    {
        // Root writes there all the same: then the child is nobody.
        SCOPED_TRACE("a folder that may not be written");
        TempDir folder;
        ::chmod(folder.path.c_str(), 0500);
        const RunResult r = printingTo(folder.path, [] {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::_Exit(126);
            }
            printTable("24-hours");
        });
        ::chmod(folder.path.c_str(), 0700);
        EXPECT_EQ(r.exitCode, 160);
        EXPECT_NE(r.err.find("the printed table cannot be saved as " + folder.path +
                             "/birth-tables-24-hours-"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(".txt: Permission denied\n"), std::string::npos) << r.err;
        EXPECT_EQ(listDir(folder.path), std::vector<std::string>{});
    }
}

namespace {

// Calls that a signal that ends the program comes in: while the file's bytes
// are written, and while it is put in place.
ssize_t writeThenSignal(int fd, const void* data, std::size_t size) {
    if (fd <= 2) {
        return ::write(fd, data, size);
    }
    const ssize_t n = ::write(fd, data, size / 2);
    ::raise(SIGTERM);
    return n;
}
int renameThenSignal(const char* from, const char* to) {
    ::raise(SIGTERM);
    return os::systemCalls.renameNoReplace(from, to);
}

} // namespace

TEST(FolderBackend, ASignalWhileATableIsWrittenLeavesNoTemporaryFile) {
    // The program dies of the signal; the table is whole in the folder or
    // not there at all, and no temporary file is left.
    struct Case {
        const char* name;
        void (*signalIn)(os::Calls& calls);
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"while its bytes are written",
         [](os::Calls& calls) { calls.write = writeThenSignal; },
         {}},
        {"while it is put in place",
         [](os::Calls& calls) { calls.renameNoReplace = renameThenSignal; },
         {"birth-tables-19-days-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const RunResult r = printingTo(folder.path, [&c] {
            c.signalIn(os::calls);
            printTable("19-days");
        });
        EXPECT_EQ(r.signal, SIGTERM) << r.err;
        const std::vector<std::string> names = listDir(folder.path);
        ASSERT_EQ(names.size(), c.left.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(names[i].substr(0, c.left[i].size()), c.left[i]);
            EXPECT_EQ(readFile(folder.path + "/" + names[i]), printedTable);
        }
    }
}
