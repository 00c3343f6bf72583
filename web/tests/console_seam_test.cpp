// The console's reading rules in process, over input from a byte buffer and
// with the program's ends thrown, so that they run where no process can be
// forked (WebAssembly in node): numbers and pending lines, keys, and the ends
// at malformed numbers and at the end of input.
#include "console.h"
#include "private/test_seams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Carries the exit code from the read that ended the program up to runConsole.
struct Ended {
    int exitCode;
};

// Must leave by the exception, never by returning: the throw unwinds the body, so nothing after
// the failed read runs.
[[noreturn]] void throwEnd(int exitCode) {
    throw Ended{exitCode};
}

struct Outcome {
    std::string shown;
    int exitCode = 0;
};

// Global so that the bodies can append to it without a capture; runConsole clears it before each
// run.
std::string shown;

// The blank follows every number, so expected strings of numbers end in one.
void show(long v) {
    shown += std::to_string(v) + " ";
}

// Runs `body` over `input`; its exit code is 0 when it returns.
Outcome runConsole(const std::string& input, const std::function<void()>& body) {
    test_seams::setEndSeam(throwEnd);
    test_seams::useInput(input);
    shown.clear();
    Outcome o;
    try {
        body();
    } catch (const Ended& end) {
        // Only the program's end is caught here; another exception goes on to the test framework.
        o.exitCode = end.exitCode;
    }
    // Copied after the catch, so that what was shown before an early end is kept.
    o.shown = shown;
    return o;
}

} // namespace

// Exit code 0 in these cases also shows that no read ran past the end of the input.
TEST(ConsoleReadingInProcess, NumbersAndPendingLines) {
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
             // The low 16 bits are kept as a signed number: 67436 - 65536 = 1900, -32769 + 65536 =
             // 32767, and 2147483647 has all 16 low bits set, which is -1.
             for (int i = 0; i < 6; ++i) {
                 show(readNumber());
             }
         },
         "1900 32767 -32768 -1 0 12 "},
        {"reals", "21.33 0 -0.5 +7.25 007\n",
         [] {
             for (int i = 0; i < 5; ++i) {
                 // Shown in hundredths, rounded by adding a half away from zero before the cast
                 // truncates. Value 2 is the negative one: -50 - 0.5 gives -50, where + 0.5 would
                 // give -49.
                 show(static_cast<long>(readReal() * 100 + (i == 2 ? -0.5 : 0.5)));
             }
         },
         "2133 0 -50 725 700 "},
        {"text keeps its line end pending", "Name\n",
         [] {
             shown += readText(15);
             // At the end of the line readChar gives 13 and does not use the line up, so the
             // discardLine after it still has a line to take.
             show(readChar());
             discardLine();
         },
         "Name13 "},
        {"text after a number is the rest of its line", "5 rest of line\n",
         [] {
             show(readNumber());
             // The blank after the 5 belongs to the text: " res" follows "5 ", hence two blanks in
             // the result.
             shown += readText(4);
         },
         "5  res"},
        {"UTF-8 text is cut at whole characters", "ЖЖЖЖ\n", [] { shown += readText(3); }, "ЖЖЖ"},
        {"read char", "ab\n\n",
         [] {
             show(readChar());
             show(readChar());
             show(readChar());
             // Drops the first line, whose end was read as 13 but is still pending; the last
             // readChar then gives 13 for the empty second line.
             discardLine();
             show(readChar());
         },
         "97 98 13 13 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, c.body);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.shown, c.shown);
    }
}

TEST(ConsoleReadingInProcess, Keys) {
    struct Case {
        const char* name;
        std::string input;
        // Calls of readKey, not keys pressed: an arrow takes two, 0 and then its scan code, so
        // four arrows need 8.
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
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(o.shown, c.shown);
    }
}

// Keys are read past a pending line without touching it, so the two kinds of reading can be
// interleaved.
TEST(ConsoleReadingInProcess, KeysComeAfterThePendingLine) {
    Outcome o = runConsole("2000\nab\ncd\nef\n", [] {
        show(readNumber());
        // Gives 'a' (97), although the line end after 2000 is still pending.
        show(readKey());
        discardLine(); // the rest of the year's line
        // Goes on with 'b' (98), since the discard took only the pending line end and no new
        // input.
        show(readKey());
        show(readKey());
        // Nothing is pending now, so this takes the whole line "cd", and readChar starts at 'e'
        // (101).
        discardLine(); // a new line: "d"
        show(readChar());
    });
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.shown, "2000 97 98 13 101 ");
}

// A malformed number ends the program with 106, input that runs out with 100. Numbers wrap to 16
// bits only if they fit in 32: 4294967296 is an error, not 0.
TEST(ConsoleEndsInProcess, MalformedNumbersAndTheEndOfInput) {
    struct Case {
        const char* name;
        std::string input;
        std::function<void()> read;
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
             // Takes the line end left after the 5; the next discard needs a new line, finds none
             // and ends with 100.
             discardLine();
             discardLine();
         },
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = runConsole(c.input, [&] {
            shown += "before";
            c.read();
            // Reached only if the read returns; the result would then be "beforeafter" and the
            // check below would fail.
            shown += "after";
        });
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.shown, "before");
    }
}
