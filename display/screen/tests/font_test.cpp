#include "screen/font8x16.h"
#include "screen/font8x8.h"
#include "text/cp866.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>

namespace {

// The Russian alphabet's bytes in code page 866, as the text layer encodes
// them (its own tests hold the encoding).
std::string russianBytes() {
    return utf8ToCp866("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё");
}

// A glyph drawn as text, one string a row, '#' for a set pixel.
std::array<std::string, 8> picture(unsigned char byte) {
    std::array<std::string, 8> rows;
    for (int row = 0; row < 8; ++row) {
        for (int bit = 7; bit >= 0; --bit) {
            rows[static_cast<std::size_t>(row)] += (fontGlyphs[byte][row] >> bit) & 1 ? '#' : '.';
        }
    }
    return rows;
}

template <std::size_t rows> bool blank(const unsigned char (&glyph)[rows]) {
    return std::all_of(std::begin(glyph), std::end(glyph), [](unsigned char r) { return r == 0; });
}

} // namespace

TEST(Font, BlanksAreEmpty) {
    for (const std::size_t blank : {0x00u, 0x20u, 0xFFu}) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(fontGlyphs[blank][row], 0) << "byte " << std::hex << int(blank);
        }
    }
}

TEST(Font, EveryLetterDigitAndSignShows) {
    for (int byte = 0x21; byte < 0x100; ++byte) {
        if (byte == 0x7F || byte == 0xFF) {
            continue;
        }
        int pixels = 0;
        for (int row = 0; row < 8; ++row) {
            pixels += fontGlyphs[byte][row];
        }
        EXPECT_NE(pixels, 0) << "byte " << std::hex << byte;
    }
}

TEST(Font, GlyphShapes) {
    // Read off the console font; Г and ╔ also pin the row order and which bit
    // is the leftmost pixel.
    struct Case {
        unsigned char byte;
        std::array<std::string, 8> rows;
    };
    const Case cases[] = {
        {0x86,
         {"##.#.##.", "##.#.##.", ".#####..", "...#....", ".#####..", "##.#.##.", "##.#.##.",
          "........"}},
        {0x83,
         {"#######.", "##......", "##......", "##......", "##......", "##......", "##......",
          "........"}},
        {0xC9,
         {"........", "........", "..######", "..##....", "..##.###", "..##.##.", "..##.##.",
          "..##.##."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture(c.byte), c.rows) << "byte " << std::hex << int(c.byte);
    }
}

TEST(TextFont, BlankWhereTheGraphicsFontIsBlank) {
    EXPECT_TRUE(blank(textGlyphs[0x00]));
    EXPECT_TRUE(blank(textGlyphs[0x20]));
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(blank(textGlyphs[byte]), blank(fontGlyphs[byte])) << "byte " << std::hex << byte;
    }
}

TEST(TextFont, AsciiAndRussianLettersShow) {
    std::string bytes = russianBytes();
    for (int byte = 0x21; byte < 0x7F; ++byte) {
        bytes += static_cast<char>(byte);
    }
    for (const char byte : bytes) {
        EXPECT_FALSE(blank(textGlyphs[static_cast<unsigned char>(byte)]))
            << "byte " << std::hex << int(static_cast<unsigned char>(byte));
    }
}

TEST(TextFont, LinesAndBlocks) {
    // ─ is one row across all eight columns.
    const auto& line = textGlyphs[0xC4];
    EXPECT_EQ(std::count(std::begin(line), std::end(line), 0xFF), 1);
    EXPECT_EQ(std::count(std::begin(line), std::end(line), 0x00), 15);
    // │ is the same unbroken run of columns in all sixteen rows.
    const auto& bar = textGlyphs[0xB3];
    const unsigned run =
        static_cast<unsigned>(bar[0] / (bar[0] & -bar[0])); // shifted down to bit 0
    EXPECT_NE(bar[0], 0);
    EXPECT_EQ(run & (run + 1), 0u) << "columns " << std::hex << int(bar[0]);
    EXPECT_EQ(std::count(std::begin(bar), std::end(bar), bar[0]), 16);
    // The blocks pin the row order (▀ ▄) and which bit is the leftmost pixel (▌ ▐).
    struct Case {
        unsigned char byte;
        unsigned char top, bottom; // rows 0 and 15
        bool sameRows;
    };
    const Case cases[] = {
        {0xDB, 0xFF, 0xFF, true},  // █
        {0xDD, 0xF0, 0xF0, true},  // ▌
        {0xDE, 0x0F, 0x0F, true},  // ▐
        {0xDF, 0xFF, 0x00, false}, // ▀
        {0xDC, 0x00, 0xFF, false}, // ▄
    };
    for (const Case& c : cases) {
        const auto& glyph = textGlyphs[c.byte];
        EXPECT_EQ(glyph[0], c.top) << "byte " << std::hex << int(c.byte);
        EXPECT_EQ(glyph[15], c.bottom) << "byte " << std::hex << int(c.byte);
        if (c.sameRows) {
            EXPECT_EQ(std::count(std::begin(glyph), std::end(glyph), glyph[0]), 16)
                << "byte " << std::hex << int(c.byte);
        }
    }
}
