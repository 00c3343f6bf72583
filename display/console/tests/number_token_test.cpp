// Number answers as they are read, byte by byte: integers kept in 16 bits,
// reals, and what the report of a malformed one quotes.
#include "console/private/number_token.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

NumberToken tokenOf(const std::string& text) {
    NumberToken token;
    for (char c : text) {
        token.add(c);
    }
    return token;
}

TEST(NumberToken, Integers) {
    struct Case {
        std::string text;
        std::optional<int16_t> value;
    };
    const Case cases[] = {
        {"1950", 1950},
        {"-5", -5},
        {"+7", 7},
        {"0001", 1},
        {"0", 0},
        {"67436", 1900},    // 1900 + 65536: the low 16 bits
        {"2147483647", -1}, // the largest 32-bit value
        {"-2147483648", 0}, // the least
        {"2147483648", {}}, // beyond 32 bits
        {"99999999999", {}},
        {"1.5", {}},
        {"21:33", {}}, // a clock time is no integer
        {"21,33", {}},
        {"12a", {}},
        {"-", {}},
        {"+-1", {}},
        {".", {}},
        {std::string(900, '0') + "12", 12}, // leading zeros never count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(tokenOf(c.text).integer(), c.value);
    }
}

TEST(NumberToken, Reals) {
    struct Case {
        std::string text;
        std::optional<double> value;
        bool outOfRange;
    };
    const Case cases[] = {
        {"21.33", 21.33, false},
        {"0", 0.0, false},
        {"-0.5", -0.5, false},
        {"7.", {}, false}, // a point wants digits after it
        {".5", {}, false}, // and before it
        {"1.2.3", {}, false},
        {"1e5", {}, false},
        {"1" + std::string(400, '0'), {}, true}, // beyond the largest finite double
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        bool outOfRange = false;
        EXPECT_EQ(tokenOf(c.text).real(outOfRange), c.value);
        EXPECT_EQ(outOfRange, c.outOfRange);
    }
}

TEST(NumberToken, ClockTimes) {
    // A time of day as H:MM or H,MM, taken where a real answer may be a
    // clock time: the mark stands for the point, exactly two digits after it.
    struct Case {
        std::string text;
        std::optional<double> clockTime; // as a real that may be a clock time
    };
    const Case cases[] = {
        {"21:33", 21.33}, {"21,33", 21.33}, {"0:05", 0.05},   {"+7:30", 7.30},
        {"-1:30", -1.30}, // well formed; its range is the question's
        {"21.5", 21.5},   // the point as before: any digits after it
        {"21:5", {}},     {"21:533", {}},   {"21:", {}},      {":30", {}},
        {"21:33:00", {}}, {"21:33.5", {}},  {"21.33:00", {}}, {"21;33", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool outOfRange = true;
        EXPECT_EQ(tokenOf(c.text).real(outOfRange, true), c.clockTime);
        EXPECT_FALSE(outOfRange);
        // Where a real is no clock time, only the point counts.
        const bool point = c.text.find_first_of(":,") == std::string::npos;
        EXPECT_EQ(tokenOf(c.text).real(outOfRange).has_value(), point && c.clockTime.has_value());
    }
}

// The report goes to standard error and the window's text screen: the
// answer's first 40 bytes at most, cut at a character's end, with no byte
// that a terminal would act on.
TEST(NumberToken, TheReportQuotesAtMost40BytesAsPrintableText) {
    struct Case {
        const char* name;
        std::string answer;
        std::string quoted;
    };
    const std::string x39(39, 'x');
    const Case cases[] = {
        {"short", "1~5", "1~5"},
        {"40 bytes", std::string(40, 'x'), std::string(40, 'x')},
        {"41 bytes", std::string(41, 'x'), std::string(40, 'x') + "..."},
        {"a title set by an escape sequence", "\x1b]2;pwned\a1990", "?]2;pwned?1990"},
        {"a NUL and DEL",
         std::string("1\0"
                     "2\x7f",
                     4),
         "1?2?"},
        {"a C1 control as UTF-8",
         "1\xc2\x9b"
         "2",
         "1?2"},
        {"Cyrillic", "Я1990", "Я1990"},
        {"a character across the cut", x39 + "Я", x39 + "..."},
        {"a character that ends at the cut", std::string(38, 'x') + "Я",
         std::string(38, 'x') + "Я"},
        {"a character across the cut, more after", x39 + "ЯЯ", x39 + "..."},
        {"a byte of no character",
         "19\xd0"
         "90",
         "19?90"},
        {"a lone lead byte at the cut",
         x39 + "\xd0"
               "a",
         x39 + "?..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenOf(c.answer).report("not a number"), "not a number: \"" + c.quoted + "\"");
    }
}

} // namespace
