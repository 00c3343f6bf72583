// The console's reading rules and ends, each run in a child process whose
// standard input is a script and whose output is collected.
#include "console.h"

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
    // Both 0 and -1 end the loop: a pipe gives 0 once its last writer has closed, while a
    // pseudo-terminal on Linux fails with EIO.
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
        // The child must drop its own copy of in[1]: with a writer still open, its standard input
        // would never come to an end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            ::close(fd);
        }
        body();
        // A body that returns ends here with code 0, so the child never runs on into the parent's
        // half.
        endProgram(0);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The whole script is written before any output is read, so it has to fit in the pipe's
    // buffer.
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    Outcome o;
    o.out = drain(out[0]);
    o.err = drain(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus the signal's number, 139 for signal 11, which no
    // case expects.
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

void show(long v) {
    writeInt(v);
    writeText(" ");
}

} // namespace

TEST(ConsoleReading, NumbersAndPendingLines) {
    struct Case {
        const char* name;
        std::string input;
        std::function<void()> body;
        std::string shown;
    } cases[] = {
        {"two numbers on one line", "12 34\n56\n",
         [] {
             show(readNumber());
             show(readNumber());
             show(readNumber());
         },
         "12 34 56 "},
        {"blanks, tabs and empty lines are skipped", "\n \t\n  7\t8\n",
         [] {
             show(readNumber());
             show(readNumber());
         },
         "7 8 "},
        {"read number and line drops the rest", "1 2 3\n4\n",
         [] {
             // Takes the 1 and drops " 2 3" with its line end, so the next number is 4.
             show(readNumberAndLine());
             show(readNumber());
         },
         "1 4 "},
        {"a discard after a number takes its line end; a second waits for a line",
         "5\nskipped\n6\n",
         [] {
             show(readNumber());
             discardLine();
             discardLine();
             show(readNumber());
         },
         "5 6 "},
        {"16-bit wrap", "67436 -32769 32768 2147483647 -2147483648 +12\n",
         [] {
             // The low 16 bits count as a signed number: 67436 - 65536 = 1900, -32769 + 65536 =
             // 32767, and the low half of 2147483647 is all ones, so -1.
             for (int i = 0; i < 6; ++i) {
                 show(readNumber());
             }
         },
         "1900 32767 -32768 -1 0 12 "},
        {"reals", "21.33 0 -0.5 +7.25 007\n",
         [] {
             for (int i = 0; i < 5; ++i) {
                 // Hundredths, rounded by half a unit before the cast cuts the fraction: 21.33
                 // gives about 2133.5, shown as 2133. The third value is negative, so its half is
                 // subtracted: -50.5 is shown as -50.
                 show(static_cast<long>(readReal() * 100 + (i == 2 ? -0.5 : 0.5)));
             }
         },
         "2133 0 -50 725 700 "},
        {"text keeps its line end pending", "Name\n",
         [] {
             writeText(readText(15));
             // Reading the line end as 13 does not use it up: the discard below still needs it, as
             // no other line follows.
             show(readChar());
             discardLine();
         },
         "Name13 "},
        {"text after a number is the rest of its line", "5 rest of line\n",
         [] {
             show(readNumber());
             // The space after the 5 belongs to the text, so the four characters are " res".
             writeText(readText(4));
         },
         "5  res"},
        {"UTF-8 text is cut at whole characters", "ЖЖЖЖ\n", [] { writeText(readText(3)); }, "ЖЖЖ"},
        {"read char", "ab\n\n",
         [] {
             show(readChar());
             show(readChar());
             show(readChar());
             // Until this discard the line end would be read as 13 again and again; after it, the
             // last read gets the empty second line's own 13.
             discardLine();
             show(readChar());
         },
         "97 98 13 13 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

// A \r\n pair is one Enter, as is a lone \r or \n, which makes five before the q. An ESC that
// starts no arrow comes out as 27, and the bytes after it are keys of their own.
TEST(ConsoleReading, Keys) {
    struct Case {
        const char* name;
        std::string input;
        // Calls of readKey, not keys pressed: an arrow takes two, one for the 0 and one for its
        // scan code.
        int keys;
        std::string shown;
    } cases[] = {
        {"arrows give 0 and the scan code", "\x1b[A\x1b[B\x1b[C\x1b[D", 8, "0 72 0 80 0 77 0 75 "},
        {"ESC O arrows", "\x1bOA\x1bOD", 4, "0 72 0 75 "},
        {"an arrow at the very end of input", "\x1b[B", 2, "0 80 "},
        {"line ends are one Enter each", "\r\n\r\n\n\r\rq", 6, "13 13 13 13 13 113 "},
        {"a lone ESC, and ESC before other keys", "\x1bx\x1b[Z\x1b", 5, "27 120 27 91 90 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, [&] {
            for (int i = 0; i < c.keys; ++i) {
                show(readKey());
            }
        });
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_EQ(o.out, c.shown);
    }
}

TEST(ConsoleReading, KeysComeAfterThePendingLine) {
    // The year's line end stays pending for a later discard; keys are read past it.
    Outcome o = runConsole("2000\nab\ncd\nef\n", [] {
        show(readNumber());
        show(readKey());
        discardLine(); // the rest of the year's line
        // The discard took only the year's line end, so this key is b, 98, and the next is the
        // line end after it, 13.
        show(readKey());
        show(readKey());
        discardLine(); // a new line: "d"
        // The keys used up "ab" with its line end and the last discard dropped "cd", so this is
        // the e of "ef", 101.
        show(readChar());
    });
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out, "2000 97 98 13 101 ");
}

TEST(ConsoleEnds, MalformedNumbersAndTheEndOfInput) {
    struct Case {
        const char* name;
        std::string input;
        std::function<void()> read;
        // 106 for text that is no valid number or is out of range, 100 when the input ends before
        // the read is satisfied.
        int exitCode;
    } cases[] = {
        {"letters", "12a\n", [] { readNumber(); }, 106},
        {"a point in an integer", "1.0\n", [] { readNumber(); }, 106},
        {"beyond 32 bits", "4294967296\n", [] { readNumber(); }, 106},
        {"a sign alone", "+ 5\n", [] { readNumber(); }, 106},
        {"an exponent", "2e1\n", [] { readReal(); }, 106},
        {"a point without a fraction", "21.\n", [] { readReal(); }, 106},
        {"a comma", "21,5\n", [] { readReal(); }, 106},
        {"no number before the end", "\n  \n", [] { readNumber(); }, 100},
        {"no real", "", [] { readReal(); }, 100},
        {"no number and line", "", [] { readNumberAndLine(); }, 100},
        {"no text", "", [] { readText(15); }, 100},
        {"no character", "", [] { readChar(); }, 100},
        {"no line to discard", "", [] { discardLine(); }, 100},
        {"no key", "", [] { readKey(); }, 100},
        {"no second line", "5\n",
         [] {
             readNumber();
             // This one still finds the line end after the 5; only the second discard meets the
             // end of input.
             discardLine();
             discardLine();
         },
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, [&] {
            // Must reach the output although the program ends in the read, while "after" must not:
            // the failing read never returns.
            writeText("before");
            c.read();
            writeText("after");
        });
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.out, "before");
        // 18 is the length of the first line: 14 for "Runtime error ", 3 digits and the line end.
        // Anything reported after it is not compared.
        EXPECT_EQ(o.err.substr(0, 18), "Runtime error " + std::to_string(c.exitCode) + "\n");
    }
}

TEST(ConsoleOutput, ColoursOnlyOnATerminalAndResetAtTheEnd) {
    for (bool noColor : {false, true}) {
        int master = -1;
        // The child's standard input, output and error are all the new terminal, which the pipes
        // of runConsole cannot offer.
        pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Set or removed explicitly, so the result does not depend on the environment the
            // tests run in.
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
        // Colour 4 becomes code 31 and colour 10 becomes 92; the final reset comes from the
        // program's end, as the child never asks for it. The width of 5 pads 42 with three spaces
        // in both cases.
        EXPECT_EQ(text, noColor ? "red   42" : "\x1b[31mred\x1b[92m   42\x1b[0m");
    }
    // Not a terminal: no colour codes at all.
    Outcome o = runConsole("", [] {
        textColor(4);
        writeText("plain");
    });
    EXPECT_EQ(o.out, "plain");
}
