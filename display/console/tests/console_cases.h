// The console's reading rules as tables of cases, run by two harnesses: the
// desktop's, each case in a child process over a pipe, and one in process over
// the byte-buffer input seam with the program's ends thrown (for WebAssembly,
// where no process can be forked). Each harness defines how a case shows what
// it read.
#pragma once

#include "console/console.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console_cases {

// What a case shows of what it read, as the harness collects it.
void show(long value);
// Adds no separator of its own, while show puts a space after each number in both harnesses. Text
// followed by a number therefore runs together in the expected strings, as in "Name13 ".
void showText(std::string_view text);

// What a read that may give none read: its value, or "none".
inline void showAnswer(std::optional<long> value) {
    if (value) {
        show(*value);
    } else {
        // The trailing space matches the one show leaves after a number, so values and missing
        // answers line up in one expected string, such as "none 56 none 7 ".
        showText("none ");
    }
}
inline void showAnswer(std::optional<int16_t> value) {
    // Widening to optional<long> selects the overload above; passing the int16_t optional on
    // unchanged would call this one again without end.
    showAnswer(value ? std::optional<long>(*value) : std::nullopt);
}
// A real answer in hundredths, rounded.
inline void showAnswer(std::optional<double> value) {
    // Rounding rather than truncating matters because a decimal fraction is seldom exact in a
    // double: 21.33 * 100 may fall just below 2133 and must still show as 2133. It also works for
    // negative values.
    showAnswer(value ? std::optional<long>(std::lround(*value * 100)) : std::nullopt);
}

// One script and what reading it must show. Both harnesses also require exit code 0, so a body
// must not read past the end of its input, nor meet a malformed number through a read that ends
// the program.
struct ReadingCase {
    const char* name;
    std::string input;
    std::function<void()> body;
    std::string shown;
};

inline std::vector<ReadingCase> numbersAndPendingLines() {
    return {
        {"two numbers on one line", "12 34\n56\n",
         [] {
             show(readNumber());
             show(readNumber());
             // The third read finds only the line end left of the first line and goes on to the
             // next one for 56.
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
             // Returns 1 and drops " 2 3" with the line end, so the next read starts at 4.
             show(readNumberAndLine());
             show(readNumber());
         },
         "1 4 "},
        {"a discard after a number takes its line end; a second waits for a line",
         "5\nskipped\n6\n",
         [] {
             // Takes only the 5 and leaves its line end pending. The first discard uses that up,
             // the second takes the whole line "skipped", and the last read gets 6.
             show(readNumber());
             discardLine();
             discardLine();
             show(readNumber());
         },
         "5 6 "},
        {"16-bit wrap", "67436 -32769 32768 2147483647 -2147483648 +12\n",
         [] {
             // Each value is read as 32 bits and cut to its low 16, taken as signed: 67436 - 65536
             // = 1900, -32769 + 65536 = 32767, and 2147483647 has sixteen low one bits, so -1. The
             // low half of -2147483648 is all zeros, so 0.
             for (int i = 0; i < 6; ++i) {
                 show(readNumber());
             }
         },
         "1900 32767 -32768 -1 0 12 "},
        {"reals", "21.33 0 -0.5 +7.25 007\n",
         [] {
             for (int i = 0; i < 5; ++i) {
                 // The cast cuts towards zero, so the half is added away from zero first. Only the
                 // third value, -0.5, is negative: -50 - 0.5 = -50.5 becomes -50. A new negative
                 // input needs the same treatment at its index.
                 show(static_cast<long>(readReal() * 100 + (i == 2 ? -0.5 : 0.5)));
             }
         },
         "2133 0 -50 725 700 "},
        {"text keeps its line end pending", "Name\n",
         [] {
             showText(readText(15));
             // The 13 is the line end that readText left pending.
             show(readChar());
             discardLine();
         },
         "Name13 "},
        {"text after a number is the rest of its line", "5 rest of line\n",
         [] {
             show(readNumber());
             // The text starts right behind the number, blank included: four characters are "
             // res", hence the two spaces in the expected string.
             showText(readText(4));
         },
         "5  res"},
        {"UTF-8 text is cut at whole characters", "ЖЖЖЖ\n", [] { showText(readText(3)); }, "ЖЖЖ"},
        {"read char", "ab\n\n",
         [] {
             show(readChar());
             show(readChar());
             // Reading 13 does not use the line end up: a further readChar gives 13 again until
             // discardLine takes it. The last read then meets the empty second line and gives its
             // 13.
             show(readChar());
             discardLine();
             show(readChar());
         },
         "97 98 13 13 "},
        // The year's line end stays pending for a later discard; keys are read past it.
        {"a sequence typed into a number is dropped from it", "19\x1b[D5\x1b[1;5C0\x1bOA\n",
         [] { show(readNumber()); }, "1950 "},
        {"a sequence typed into a name is dropped from it", "An\x1b[Dna\x1b[3~\x1b[24~\n",
         [] {
             showText(readText(15));
             show(readChar());
         },
         "Anna13 "},
        {"a broken sequence in a line is dropped up to the byte that broke it",
         "7\x1b[1 2\x1b[\n3\n",
         [] {
             // The blank goes with the first broken sequence, but the 2 that broke it stays, so 7
             // and 2 join to 72. The second sequence is broken by the line end, which still ends
             // the number.
             show(readNumber());
             show(readNumber());
         },
         "72 3 "},
        {"a pasted answer's marks are dropped from it", "\x1b[200~1950\x1b[201~\n",
         [] { show(readNumber()); }, "1950 "},
        {"a lone ESC stays in a line", "\x1bx\x1b\n", [] { showText(readText(15)); }, "\x1bx\x1b"},
        {"keys come after the pending line", "2000\nab\ncd\nef\n",
         [] {
             show(readNumber());
             // Keys bypass the pending line and come from the input behind it, so this gives "a"
             // although the year's line end is still unread. The later two keys are "b" and the
             // Enter after it; the second discard then has no pending line and takes the next one,
             // leaving "e" (101) for readChar.
             show(readKey());
             discardLine(); // the rest of the year's line
             show(readKey());
             show(readKey());
             discardLine(); // a new line: "d"
             show(readChar());
         },
         "2000 97 98 13 101 "},
    };
}

// The reads that give none for a malformed answer, taking it with the rest
// of its line.
inline std::vector<ReadingCase> answersThatMayBeMalformed() {
    return {
        {"well formed: as the reads that end the program", "12 34\n5 6\n7\n",
         [] {
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumberAndLine());
             showAnswer(tryReadNumber());
             showAnswer(tryReadReal(false));
         },
         "12 34 5 600 "},
        {"a malformed answer goes with the rest of its line", "12a 34\n56 x\n7\n",
         [] {
             // "12a" gives none and takes the 34 with it. The second read gets 56, the third fails
             // on the "x" left behind it, and the fourth starts afresh at 7.
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
         },
         "none 56 none 7 "},
        {"a malformed answer typed ahead", "1950 x 3\n4\n",
         [] {
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
         },
         "1950 none 4 "},
        {"beyond 32 bits", "2147483648 1\n-2147483649\n2147483647\n",
         [] {
             // Out of 32-bit range counts as malformed, so the 1 behind the first number is lost
             // too. The largest 32-bit value is still accepted and wraps to -1.
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
         },
         "none none -1 "},
        {"and line", "x 2\n3 4\n5\n",
         [] {
             showAnswer(tryReadNumberAndLine());
             showAnswer(tryReadNumberAndLine());
             showAnswer(tryReadNumber());
         },
         "none 3 5 "},
        {"a clock time where one may be", "21:33 21,05 21.5\n7:5 9\n8:30:00\n23:59\n",
         [] {
             // Six reads for seven tokens: "7:5" has one digit after its mark, so it is refused
             // and the 9 goes with it. "8:30:00" fails on its second mark.
             for (int i = 0; i < 6; ++i) {
                 showAnswer(tryReadReal(true));
             }
         },
         "2133 2105 2150 none none 2359 "},
        {"no clock time where none may be", "21:33 5\n6\n",
         [] {
             showAnswer(tryReadReal(false));
             showAnswer(tryReadReal(false));
         },
         "none 600 "},
        {"a real beyond the largest", "1" + std::string(400, '0') + " 5\n6\n",
         [] {
             // A one with 400 zeros is well formed but exceeds the largest finite double, about
             // 1.8e308. It is refused like a malformed answer, and the 5 goes with it.
             showAnswer(tryReadReal(true));
             showAnswer(tryReadReal(true));
         },
         "none 600 "},
        {"empty lines are skipped before an answer", "\n  \n\tabc\n\n8\n",
         [] {
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
         },
         "none 8 "},
        {"a malformed answer at the end of input without a line end", "5 x",
         [] {
             showAnswer(tryReadNumber());
             showAnswer(tryReadNumber());
         },
         "5 none "},
    };
}

struct KeyCase {
    const char* name;
    std::string input;
    // The number of readKey calls, not of keys pressed: a key without a character takes two, 0 and
    // then its scan code, so four arrows need 8.
    int keys;
    std::string shown;
};

inline std::vector<KeyCase> keys() {
    // Counts stop where the input yields no more, since one read further would end the program
    // with 100. In the last case ESC, "[" and thirty fives make 32 bytes; the "~" is the 33rd and
    // comes through as a key of its own, 126, before "z".
    return {
        {"arrows give 0 and the scan code", "\x1b[A\x1b[B\x1b[C\x1b[D", 8, "0 72 0 80 0 77 0 75 "},
        {"ESC O arrows", "\x1bOA\x1bOD", 4, "0 72 0 75 "},
        {"an arrow at the very end of input", "\x1b[B", 2, "0 80 "},
        {"line ends are one Enter each", "\r\n\r\n\n\r\rq", 6, "13 13 13 13 13 113 "},
        {"a lone ESC, and ESC before other keys", "\x1bx\x1b\x1b[Z\x1b", 6, "27 120 27 0 15 27 "},
        {"a terminal's sequence is one key", "\x1b[6~\x1b[1;5C\x1b[[A\x1bOH", 8,
         "0 81 0 116 0 59 0 71 "},
        {"a key that gives none is dropped whole", "\x1b[24~x\x1b[1;5H\x1b[?1;2cy", 2, "120 121 "},
        {"a broken sequence is dropped up to the byte that broke it", "\x1b[1\x1b[A\x1b[5\n", 3,
         "0 72 13 "},
        {"a sequence of more than 32 bytes is dropped up to its 33rd",
         "\x1b[" + std::string(30, '5') + "~z", 2, "126 122 "},
    };
}

// The body of a key case: its keys read and shown.
inline std::function<void()> readKeys(int count) {
    // The count is captured by value because the returned function runs after this call has ended.
    return [count] {
        for (int i = 0; i < count; ++i) {
            show(readKey());
        }
    };
}

// A read that must end the program: with 106 at a malformed number, with 100 where the input ends
// before an answer.
struct EndCase {
    const char* name;
    std::string input;
    std::function<void()> read;
    int exitCode;
};

// The tryRead functions excuse a malformed answer but not a missing one. In "abc 5" the first call
// takes the whole line, so the second finds the end and the code is 100, not 106.
inline std::vector<EndCase> malformedNumbersAndTheEndOfInput() {
    return {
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
        // Asked again after a malformed answer, the input ends all the same.
        {"no answer after a malformed one", "abc 5\n",
         [] {
             (void)tryReadNumber();
             (void)tryReadNumber();
         },
         100},
        {"no answer, a malformed one allowed", "\n \n", [] { (void)tryReadNumber(); }, 100},
        {"no line after a malformed one", "x\n",
         [] {
             (void)tryReadNumberAndLine();
             (void)tryReadNumberAndLine();
         },
         100},
        {"no real after a malformed one", "21:5\n",
         [] {
             (void)tryReadReal(true);
             (void)tryReadReal(true);
         },
         100},
        {"no text", "", [] { readText(15); }, 100},
        {"no character", "", [] { readChar(); }, 100},
        {"no line to discard", "", [] { discardLine(); }, 100},
        {"no key", "", [] { readKey(); }, 100},
        {"no key but a sequence that gives none", "\x1b[24~", [] { readKey(); }, 100},
        {"no key but a sequence cut by the end", "\x1b[1;5", [] { readKey(); }, 100},
        {"a lone ESC in a number",
         "1\x1b"
         "5\n",
         [] { readNumber(); }, 106},
        {"no second line", "5\n",
         [] {
             readNumber();
             // This discard succeeds on the line end left behind the 5; the next has no line to
             // take and ends the program.
             discardLine();
             discardLine();
         },
         100},
    };
}

// The body of an end case: the read between two writes, of which only the
// first is shown.
inline std::function<void()> between(const std::function<void()>& read) {
    // Copies the function, so the body does not depend on the caller's object staying alive.
    return [read] {
        showText("before");
        read();
        // Reached only if the read returns; the harnesses expect exactly "before", so this text
        // makes such a case fail.
        showText("after");
    };
}

} // namespace console_cases
