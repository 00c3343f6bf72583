// The console's reading rules and ends, each case run in a child process
// whose standard input is its script and whose output is collected; keys
// typed on a terminal with pauses; and its colours on a terminal.
#include "child.h"
#include "console/console.h"
#include "console_cases.h"
#include "system/os.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <termios.h>
#include <unistd.h>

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

TEST(ConsoleReading, AnswersThatMayBeMalformed) {
    for (const auto& c : console_cases::answersThatMayBeMalformed()) {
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

// Keys typed on a terminal with pauses: an ESC with nothing after it for 30
// ms is Esc, and so is a sequence's wait for each further byte.
TEST(ConsoleReading, KeysOnATerminalWaitForTheirSequences) {
    RunOptions onATerminal;
    onATerminal.terminal = true;
    Child child(
        [] {
            for (int i = 0; i < 9; ++i) {
                console_cases::show(readKey());
            }
            endProgram(0);
        },
        onATerminal);
    auto inKeyMode = [&child] {
        for (int i = 0; i < 400; ++i) {
            termios t{};
            ::tcgetattr(child.terminal(), &t);
            if ((t.c_lflag & ICANON) == 0) {
                return true;
            }
            ::usleep(5000);
        }
        return false;
    };
    auto typeSlowly = [&child](const std::string& text, int pauseMs) {
        for (char c : text) {
            ASSERT_TRUE(child.send(std::string(1, c)));
            ::usleep(static_cast<useconds_t>(pauseMs) * 1000);
        }
    };
    // ESC, then [ B 300 ms later: Esc, [, B.
    ASSERT_TRUE(inKeyMode());
    typeSlowly("\x1b[B", 300);
    ASSERT_TRUE(child.waitFor("27 91 66 ")) << child.output();
    // ESC [ 1, then ~ 300 ms later: the cut sequence dropped, then ~ and x.
    ASSERT_TRUE(inKeyMode());
    ASSERT_TRUE(child.send("\x1b[1"));
    ::usleep(300'000);
    ASSERT_TRUE(child.send("~x"));
    ASSERT_TRUE(child.waitFor("66 126 120 ")) << child.output();
    // F5's five bytes 12 ms apart, 48 ms in all: one key; then Up at once.
    ASSERT_TRUE(inKeyMode());
    typeSlowly("\x1b[15~", 12);
    ASSERT_TRUE(child.send("\x1b[A"));
    ASSERT_TRUE(child.waitFor("0 63 0 72 ")) << child.output();
    EXPECT_EQ(child.finish().exitCode, 0);
}

// A read of standard input that fails with EIO: the first gives "12\n".
ssize_t failingRead(int, void* data, std::size_t size) {
    static bool answered = false;
    if (!answered && size >= 3) {
        answered = true;
        std::memcpy(data, "12\n", 3);
        return 3;
    }
    errno = EIO;
    return -1;
}

// Standard input that cannot be read ends the program as its end does, with
// run-time error 100, and says why.
TEST(ConsoleEnds, AReadErrorIsNamed) {
    struct Case {
        const char* name;
        bool folder; // standard input is a folder; else its reads fail with EIO
        std::function<void()> read;
        std::string shown;
        std::string why;
    };
    const std::string isAFolder = "standard input cannot be read: Is a directory";
    const std::string eio = "standard input cannot be read: Input/output error";
    const Case cases[] = {
        {"a folder, at a number", true, [] { readNumber(); }, "", isAFolder},
        {"a folder, at a line", true, [] { readText(15); }, "", isAFolder},
        {"a folder, at a key", true, [] { readKey(); }, "", isAFolder},
        {"EIO after an answer, at a number", false,
         [] {
             console_cases::show(readNumber());
             readNumber();
         },
         "12 ", eio},
        {"EIO after an answer, at a key", false,
         [] {
             console_cases::show(readNumber());
             readKey();
         },
         "12 ", eio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options;
        options.stdinFile = c.folder ? "/" : "";
        const bool folder = c.folder;
        const std::function<void()>& read = c.read;
        RunResult o = runConsole(
            "",
            [folder, &read] {
                if (!folder) {
                    os::calls.read = failingRead;
                }
                read();
            },
            options);
        EXPECT_EQ(o.exitCode, 100);
        EXPECT_EQ(o.out, c.shown);
        EXPECT_EQ(o.err, "Runtime error 100\n" + c.why + "\n");
    }
}

// The sixteen colours, in the PC's order (blue is 1, red 4), and their ANSI
// codes (red is 31, blue 34); the light ones as the bright codes.
namespace {
struct Colour {
    const char* name;
    int colour;
    const char* code;
};
constexpr Colour colours[] = {
    {"black", 0, "30"},        {"blue", 1, "34"},
    {"green", 2, "32"},        {"cyan", 3, "36"},
    {"red", 4, "31"},          {"magenta", 5, "35"},
    {"brown", 6, "33"},        {"light grey", 7, "37"},
    {"dark grey", 8, "90"},    {"light blue", 9, "94"},
    {"light green", 10, "92"}, {"light cyan", 11, "96"},
    {"light red", 12, "91"},   {"light magenta", 13, "95"},
    {"yellow", 14, "93"},      {"white", 15, "97"},
};
} // namespace

TEST(ConsoleOutput, ColoursOnlyOnATerminalAndResetAtTheEnd) {
    for (bool noColor : {false, true}) {
        SCOPED_TRACE(noColor ? "NO_COLOR" : "colours");
        RunOptions onATerminal;
        onATerminal.terminal = true;
        onATerminal.env["NO_COLOR"] = noColor ? "1" : unsetVariable;
        RunResult o = runConsole(
            "",
            [] {
                for (const Colour& c : colours) {
                    textColor(c.colour);
                    writeText(c.name);
                }
                writeInt(42, 5);
            },
            onATerminal);
        EXPECT_EQ(o.exitCode, 0);
        std::string expected;
        for (const Colour& c : colours) {
            expected += (noColor ? "" : "\x1b[" + std::string(c.code) + "m") + c.name;
        }
        expected += noColor ? "   42" : "   42\x1b[0m";
        EXPECT_EQ(o.out, expected);
    }
    // Not a terminal: no colour codes at all.
    RunResult o = runConsole("", [] {
        textColor(4);
        writeText("plain");
    });
    EXPECT_EQ(o.out, "plain");
}
