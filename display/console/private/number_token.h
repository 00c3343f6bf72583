// A number answer as it is read, a byte at a time: whether it is well formed,
// and its digits without leading zeros (as many as can matter). Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct NumberToken {
    // The report quotes the token's first 40 bytes at most, cut at a
    // character's end; the bytes of a character that may reach past them are
    // kept too, to tell where it ends.
    static constexpr std::size_t quotedBytes = 40;
    static constexpr std::size_t keptBytes = quotedBytes + 3;
    static constexpr std::size_t keptDigits = 800;
    std::string quoted; // its first keptBytes bytes, for the report
    std::size_t length = 0;
    bool negative = false;
    char mark = 0;          // the point's character: '.', ':' or ',' (0: none yet)
    bool wellFormed = true; // so far: a sign, digits, at most one point or mark
    std::string whole;      // digits before the point, without leading zeros
    bool hasWhole = false;  // a digit before the point, zeros included
    std::string fraction;   // digits after the point, the first keptDigits

    void add(char c);
    // A point, or a clock time's mark, was read.
    bool hasPoint() const { return mark != 0; }

    // The token as an integer answer: read as a 32-bit value and kept in its
    // low 16 bits; none where it is no well-formed integer.
    std::optional<int16_t> integer() const;
    // The token as a real answer; none where it is no well-formed number,
    // `outOfRange` set where it is one beyond the largest finite double.
    // With `clockTime` a time of day written H:MM or H,MM (exactly two digits
    // after the mark) is well formed too, and read as H.MM.
    std::optional<double> real(bool& outOfRange, bool clockTime = false) const;
    // The report's words: `what` and the token's first bytes, quoted as
    // printable UTF-8 ("?" for a control character or a byte of no
    // character), "..." after them where the token goes on.
    std::string report(const char* what) const;
};
