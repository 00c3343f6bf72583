// The console's reading rules and ends, each case run in a child process
// whose standard input is its script and whose output is collected; and its
// colours on a terminal.
#include "child.h"
#include "console/console.h"
#include "console_cases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs `body` in a child with `input` as standard input; the body ends with
// the program's end.
RunResult runConsole(const std::string& input, const std::function<void()>& body,
                     const RunOptions& options = {}) {
    return runInChild(
        [&body] {
            body();
            endProgram(0);
        },
        input, options);
}

} // namespace

void console_cases::show(long value) {
    writeInt(value);
    writeText(" ");
}

void console_cases::showText(std::string_view text) {
    writeText(text);
}

TEST(ConsoleReading, NumbersAndPendingLines) {
    for (const auto& c : console_cases::numbersAndPendingLines()) {
        SCOPED_TRACE(c.name);
        RunResult o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

TEST(ConsoleReading, Keys) {
    for (const auto& c : console_cases::keys()) {
        SCOPED_TRACE(c.name);
        RunResult o = runConsole(c.input, console_cases::readKeys(c.keys));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

TEST(ConsoleEnds, MalformedNumbersAndTheEndOfInput) {
    for (const auto& c : console_cases::malformedNumbersAndTheEndOfInput()) {
        SCOPED_TRACE(c.name);
        RunResult o = runConsole(c.input, console_cases::between(c.read));
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out, "before");
        EXPECT_EQ(o.err.substr(0, 18), "Runtime error " + std::to_string(c.exitCode) + "\n");
    }
}

TEST(ConsoleOutput, ColoursOnlyOnATerminalAndResetAtTheEnd) {
    for (bool noColor : {false, true}) {
        RunOptions onATerminal;
        onATerminal.terminal = true;
        onATerminal.env["NO_COLOR"] = noColor ? "1" : unsetVariable;
        RunResult o = runConsole(
            "",
            [] {
                textColor(4);
                writeText("red");
                textColor(10);
                writeInt(42, 5);
            },
            onATerminal);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.out, noColor ? "red   42" : "\x1b[31mred\x1b[92m   42\x1b[0m");
    }
    // Not a terminal: no colour codes at all.
    RunResult o = runConsole("", [] {
        textColor(4);
        writeText("plain");
    });
    EXPECT_EQ(o.out, "plain");
}
