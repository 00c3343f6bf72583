// The console's reading rules in process, over input from a byte buffer and
// with the program's ends thrown, so that they run where no process can be
// forked (WebAssembly in node): numbers and pending lines, keys, the ends at
// malformed numbers and at the end of input, and what starts every input
// operation.
#include "console/console.h"
#include "console/hooks.h"
#include "console/test_seams.h"
#include "console_cases.h"
#include "system/os.h"
#include "system/test_seams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CaseRun {
    std::string shown;
    std::string err;
    int exitCode = 0;
};

std::string shown; // what the case showed
std::string err;   // what it wrote on standard error

ssize_t keepErrors(int fd, const void* data, std::size_t size) {
    if (fd != 2) {
        return os::systemCalls.write(fd, data, size);
    }
    err.append(static_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

// Runs `body` over `input`; its exit code is 0 when it returns.
CaseRun runConsole(const std::string& input, const std::function<void()>& body) {
    test_seams::setEndSeam(test_seams::throwProgramEnded);
    test_seams::useInput(input);
    os::calls.write = keepErrors;
    shown.clear();
    err.clear();
    CaseRun o;
    try {
        body();
    } catch (const test_seams::ProgramEnded& end) {
        o.exitCode = end.exitCode;
    }
    os::calls = os::systemCalls;
    o.shown = shown;
    o.err = err;
    return o;
}

} // namespace

void console_cases::show(long value) {
    shown += std::to_string(value) + " ";
}

void console_cases::showText(std::string_view text) {
    shown += text;
}

TEST(ConsoleReadingInProcess, NumbersAndPendingLines) {
    for (const auto& c : console_cases::numbersAndPendingLines()) {
        SCOPED_TRACE(c.name);
        CaseRun o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.shown, c.shown);
    }
}

TEST(ConsoleReadingInProcess, AnswersThatMayBeMalformed) {
    for (const auto& c : console_cases::answersThatMayBeMalformed()) {
        SCOPED_TRACE(c.name);
        CaseRun o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.shown, c.shown);
    }
}

TEST(ConsoleReadingInProcess, Keys) {
    for (const auto& c : console_cases::keys()) {
        SCOPED_TRACE(c.name);
        CaseRun o = runConsole(c.input, console_cases::readKeys(c.keys));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.shown, c.shown);
    }
}

TEST(ConsoleEndsInProcess, MalformedNumbersAndTheEndOfInput) {
    for (const auto& c : console_cases::malformedNumbersAndTheEndOfInput()) {
        SCOPED_TRACE(c.name);
        CaseRun o = runConsole(c.input, console_cases::between(c.read));
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.shown, "before");
        EXPECT_EQ(o.err.substr(0, 18), "Runtime error " + std::to_string(c.exitCode) + "\n");
    }
}

namespace {

std::string started; // "b" for the driver's beforeRead, "s" for an added task
void noteBeforeRead() {
    started += 'b';
}
void noteInputStart() {
    started += 's';
}

} // namespace

TEST(ConsoleHooksInProcess, EveryInputOperationStartsWithTheAddedTasks) {
    // Each operation, its input there or not (the last at the end of input):
    // the added task after beforeRead, before the operation reads; once,
    // however often it was added, and kept when the hooks are set again.
    console_hooks::addInputStart(noteInputStart);
    console_hooks::addInputStart(noteInputStart);
    console_hooks::Hooks hooks;
    hooks.beforeRead = noteBeforeRead;
    console_hooks::set(hooks);
    started.clear();
    const CaseRun o = runConsole("12 7\n3.5 x\nabc\nk", [] {
        const std::vector<std::function<void()>> operations = {
            [] { console_cases::show(readNumber()); },
            [] { console_cases::show(readNumberAndLine()); },
            [] { console_cases::show(static_cast<long>(readReal() * 10)); },
            [] { console_cases::showText(readText(5)); },
            [] { console_cases::show(readChar()); },
            [] { discardLine(); },
            [] { discardLine(); },
            [] { console_cases::show(readKey()); },
        };
        for (const auto& operation : operations) {
            started += '[';
            operation();
            started += ']';
        }
        console_hooks::set({});
        started += '[';
        readKey();
    });
    EXPECT_EQ(o.exitCode, 100);
    EXPECT_EQ(o.shown, "12 7 35  x13 107 ");
    EXPECT_EQ(started, "[bs][bs][bs][bs][bs][bs][bs][bs][s");
}
