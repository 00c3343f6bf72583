// The program's ends in process: a run-time error's report, on standard error
// and on the report screen, written before the end seam takes the end; and
// the exit hooks, in a child, where the process really ends.
#include "system/ends.h"
#include "system/os.h"
#include "system/test_seams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::string written;  // what went to standard error
std::string onScreen; // what the report screen was given

ssize_t keepErrors(int fd, const void* data, std::size_t size) {
    if (fd != 2) {
        return os::systemCalls.write(fd, data, size);
    }
    written.append(static_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

void keepReport(std::string_view report) {
    onScreen += report;
}

} // namespace

TEST(Ends, ARuntimeErrorIsReportedThenEnds) {
    struct Case {
        RuntimeError error;
        const char* detail;
        int exitCode;
        const char* report;
    };
    const Case cases[] = {
        {RuntimeError::malformedNumber, "12a is no number", 106,
         "Runtime error 106\n12a is no number\n"},
        {RuntimeError::printingFailed, "", 160, "Runtime error 160\n"},
    };
    os::calls.write = keepErrors;
    test_seams::setEndSeam(test_seams::throwProgramEnded);
    setReportScreen(keepReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        written.clear();
        onScreen.clear();
        int exitCode = -1;
        try {
            runtimeError(c.error, c.detail);
        } catch (const test_seams::ProgramEnded& end) {
            exitCode = end.exitCode;
        }
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(written, c.report);
        EXPECT_EQ(onScreen, c.report);
    }
    setReportScreen(nullptr);
    test_seams::setEndSeam(nullptr);
    os::calls = os::systemCalls;
}

#if GTEST_HAS_DEATH_TEST

namespace {

// Exit hook N says its number, and adds it to the exit code.
template <int n> int hook(int exitCode) {
    errorLine(std::to_string(n));
    return exitCode + n;
}

template <int... n> void addHooks(std::integer_sequence<int, n...>) {
    (addExitHook(hook<n + 1>), ...);
}

} // namespace

TEST(EndsDeathTest, ExitHooksRunOnceMostRecentFirst) {
    EXPECT_EXIT(
        {
            test_seams::setEndSeam(nullptr);
            addHooks(std::make_integer_sequence<int, 8>());
            addExitHook(hook<1>); // added again: keeps its first place, runs once
            endProgram(100);
        },
        testing::ExitedWithCode(136), "8\n7\n6\n5\n4\n3\n2\n1\n$");
}

TEST(EndsDeathTest, ANinthExitHookIsAFault) {
    EXPECT_DEATH(
        {
            addHooks(std::make_integer_sequence<int, 9>());
            std::_Exit(0);
        },
        "more than 8 exit hooks");
}

#endif
