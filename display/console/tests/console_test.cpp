// The console's reading rules and ends, each case run in a child process
// whose standard input is its script and whose output is collected; and its
// colours on a terminal.
#include "console/console.h"
#include "console_cases.h"

#include <gtest/gtest.h>

#include <functional>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    std::string out;
    std::string err;
    int exitCode;
};

std::string drain(int fd) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Runs `body` with `input` as standard input; the body ends with the program's end.
Outcome runConsole(const std::string& input, const std::function<void()>& body) {
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            ::close(fd);
        }
        body();
        endProgram(0);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    Outcome o;
    o.out = drain(out[0]);
    o.err = drain(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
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
        Outcome o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

TEST(ConsoleReading, Keys) {
    for (const auto& c : console_cases::keys()) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, console_cases::readKeys(c.keys));
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

TEST(ConsoleEnds, MalformedNumbersAndTheEndOfInput) {
    for (const auto& c : console_cases::malformedNumbersAndTheEndOfInput()) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, console_cases::between(c.read));
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out, "before");
        EXPECT_EQ(o.err.substr(0, 18), "Runtime error " + std::to_string(c.exitCode) + "\n");
    }
}

TEST(ConsoleOutput, ColoursOnlyOnATerminalAndResetAtTheEnd) {
    for (bool noColor : {false, true}) {
        int master = -1;
        pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (noColor) {
                ::setenv("NO_COLOR", "1", 1);
            } else {
                ::unsetenv("NO_COLOR");
            }
            textColor(4);
            writeText("red");
            textColor(10);
            writeInt(42, 5);
            endProgram(0);
        }
        std::string text = drain(master); // ends when the terminal closes
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(text, noColor ? "red   42" : "\x1b[31mred\x1b[92m   42\x1b[0m");
    }
    // Not a terminal: no colour codes at all.
    Outcome o = runConsole("", [] {
        textColor(4);
        writeText("plain");
    });
    EXPECT_EQ(o.out, "plain");
}
