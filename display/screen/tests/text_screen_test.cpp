// The text screen's cells: glyphs in their colours at their rows and columns,
// the cursor's moves, the wrap at column 80 and the scroll past the last row.
#include "screen/font8x16.h"
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether cell (row, column) shows the glyph of `byte` in `colour` on black.
testing::AssertionResult cellIs(const TextScreen& screen, int row, int column, unsigned char byte,
                                int colour) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int want = (textGlyphs[byte][y] & (0x80 >> x)) != 0 ? colour : 0;
            const int got = screen.surface().at(column * 8 + x, row * 16 + y);
            if (got != want) {
                return testing::AssertionFailure()
                       << "cell " << row << "," << column << " pixel " << x << "," << y << " is "
                       << got << " not " << want << " (byte " << int(byte) << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

// Whether the row shows exactly `text` (ASCII) from column 0, blank after it.
testing::AssertionResult rowIs(const TextScreen& screen, int row, const std::string& text,
                               int colour) {
    for (int column = 0; column < TextScreen::columns; ++column) {
        const auto byte = column < static_cast<int>(text.size())
                              ? static_cast<unsigned char>(text[static_cast<std::size_t>(column)])
                              : static_cast<unsigned char>(' ');
        auto result = cellIs(screen, row, column, byte, byte == ' ' ? 0 : colour);
        if (!result) {
            return result;
        }
    }
    return testing::AssertionSuccess();
}

// Whether the cells from (row, column) on show `text` (ASCII).
testing::AssertionResult textIs(const TextScreen& screen, int row, int column,
                                const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        auto result =
            cellIs(screen, row, column + static_cast<int>(i), byte, byte == ' ' ? 0 : colour);
        if (!result) {
            return result;
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(TextScreen, WritesAtTheCursorInTheCurrentColour) {
    TextScreen screen;
    EXPECT_EQ(screen.colour(), 7);
    screen.write("Year = ");
    screen.setColour(14);
    screen.write("1950\n");
    screen.write("\xd0\x90\xd1\x8f \xe2\x82\xac"); // А я €
    EXPECT_TRUE(textIs(screen, 0, 0, "Year = ", 7));
    EXPECT_TRUE(textIs(screen, 0, 7, "1950 ", 14));
    EXPECT_TRUE(cellIs(screen, 1, 0, 0x80, 14)); // А
    EXPECT_TRUE(cellIs(screen, 1, 1, 0xEF, 14)); // я
    EXPECT_TRUE(cellIs(screen, 1, 3, '?', 14));  // no € in the code page
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 4);
    screen.write("\r\nnext");
    EXPECT_EQ(screen.row(), 2);
    EXPECT_TRUE(cellIs(screen, 2, 0, 'n', 14));
}

// A carriage return without a line end goes back to the row's start, and what
// follows writes over the row.
TEST(TextScreen, ACarriageReturnAloneGoesBackToTheRowsStart) {
    TextScreen screen;
    screen.write("abc\rX");
    EXPECT_TRUE(rowIs(screen, 0, "Xbc", 7));
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 1);
}

TEST(TextScreen, ColumnEightyMovesOnAtOnce) {
    TextScreen screen;
    screen.write(std::string(79, 'a'));
    EXPECT_EQ(screen.column(), 79);
    screen.write("b");
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_TRUE(cellIs(screen, 0, 79, 'b', 7));
    // A line end right after it moves one row further.
    screen.write("\nc");
    EXPECT_TRUE(rowIs(screen, 1, "", 7));
    EXPECT_TRUE(rowIs(screen, 2, "c", 7));
}

TEST(TextScreen, ScrollsPastTheLastRow) {
    TextScreen screen;
    for (int row = 0; row < 30; ++row) {
        screen.write("row " + std::to_string(row) + "\n");
    }
    // 30 line ends: the first row went off the top, the last row is blank.
    EXPECT_EQ(screen.row(), 29);
    EXPECT_TRUE(rowIs(screen, 0, "row 1", 7));
    EXPECT_TRUE(rowIs(screen, 28, "row 29", 7));
    EXPECT_TRUE(rowIs(screen, 29, "", 7));
    // A character in the last cell scrolls as well.
    screen.write(std::string(80, 'z'));
    EXPECT_EQ(screen.row(), 29);
    EXPECT_TRUE(rowIs(screen, 27, "row 29", 7));
    EXPECT_TRUE(rowIs(screen, 28, std::string(80, 'z'), 7));
}

TEST(TextScreen, BackBlanksTheCellBeforeTheCursorAcrossARowEnd) {
    TextScreen screen;
    screen.write(std::string(80, 'x'));
    screen.put(U'y');
    screen.back();
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_TRUE(rowIs(screen, 1, "", 7));
    screen.back();
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 79);
    EXPECT_TRUE(rowIs(screen, 0, std::string(79, 'x'), 7));
    TextScreen empty;
    empty.back();
    EXPECT_EQ(empty.row(), 0);
    EXPECT_EQ(empty.column(), 0);
}

// The rows' text follows what they show: written, wrapped, taken back,
// scrolled and cleared; Cyrillic as UTF-8, a character the code page lacks as
// "?", the blanks at a row's end left out.
TEST(TextScreen, KeepsTheTextOfEachRow) {
    TextScreen screen;
    screen.write("Имя: Ivan \u2603  \n");
    EXPECT_EQ(screen.rowText(0), "Имя: Ivan ?");
    EXPECT_EQ(screen.rowText(1), "");
    screen.write(std::string(80, 'x') + "yz");
    screen.back();
    EXPECT_EQ(screen.rowText(1), std::string(80, 'x'));
    EXPECT_EQ(screen.rowText(2), "y");
    for (int row = 3; row < 30; ++row) {
        screen.write("\nrow " + std::to_string(row));
    }
    screen.lineEnd(); // scrolls: row 0 goes, the last row is blank
    EXPECT_EQ(screen.rowText(0), std::string(80, 'x'));
    EXPECT_EQ(screen.rowText(1), "y");
    EXPECT_EQ(screen.rowText(28), "row 29");
    EXPECT_EQ(screen.rowText(29), "");
    screen.reset();
    EXPECT_EQ(screen.rowText(0), "");
}

// Rows scrolled while nobody looks, in several colours, a row end taken back
// into a row scrolled in meanwhile: the picture as if each scroll had moved
// it at once.
TEST(TextScreen, ManyScrollsUnlookedAtShowAsEachAtOnce) {
    TextScreen screen;
    for (int line = 0; line < 40; ++line) {
        screen.setColour(line % 2 == 0 ? 10 : 14);
        screen.write("line " + std::to_string(line) + "\n");
    }
    screen.setColour(12);
    screen.write("ab");
    screen.lineEnd();
    screen.back(); // back onto the last column of the row before
    screen.put(U'z');
    // Rows 0..27 show lines 12..39, then "ab" and, in the last column, "z".
    for (int row = 0; row < 28; ++row) {
        SCOPED_TRACE(row);
        const int line = row + 12;
        EXPECT_TRUE(rowIs(screen, row, "line " + std::to_string(line), line % 2 == 0 ? 10 : 14));
    }
    EXPECT_TRUE(textIs(screen, 28, 0, "ab", 12));
    EXPECT_TRUE(cellIs(screen, 28, 79, 'z', 12));
    EXPECT_TRUE(rowIs(screen, 29, "", 7));
    EXPECT_EQ(screen.rowText(27), "line 39");
}

// A row end taken back into a row drawn before the last scroll, which the
// picture has not moved up for yet.
TEST(TextScreen, BackIntoARowTheLastScrollMoved) {
    TextScreen screen;
    for (int line = 0; line < 30; ++line) {
        screen.write("line " + std::to_string(line) + "\n");
    }
    EXPECT_TRUE(rowIs(screen, 28, "line 29", 7)); // looked at: the picture is up to date
    screen.write(std::string(79, 'y'));
    screen.lineEnd(); // a scroll not looked at yet
    screen.back();
    screen.back();
    screen.put(U'q');
    EXPECT_TRUE(rowIs(screen, 27, "line 29", 7));
    EXPECT_TRUE(rowIs(screen, 28, std::string(78, 'y') + "q", 7));
    EXPECT_TRUE(rowIs(screen, 29, "", 7));
}
