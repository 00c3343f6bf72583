// The text screen: 80 columns by 30 rows of 8x16 character cells in a
// 640x480 surface, as a standard 640x480 text mode shows them.
//
// Text is written at the cursor in the current colour on black. A line end
// moves to column 1 of the next row; a character written in column 80 moves
// the cursor to column 1 of the next row at once; moving below the last row
// scrolls everything up one row. Pure: it only draws into its surface.
//
// Scrolling moves the picture up once for all the rows scrolled since it was
// last looked at: surface() (and settle()) bring the pixels up to date.
#pragma once

#include "screen/surface.h"

#include <array>
#include <string>
#include <string_view>

class TextScreen {
  public:
    static constexpr int columns = 80;
    static constexpr int rows = 30;
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 16;

    // A blank screen, cursor at the top left, colour 7; all of it changed.
    constexpr TextScreen() { surface_.changed = wholeScreen; }

    // UTF-8 text; LF and CR LF end a line, CR alone returns to column 1, and a
    // character outside code page 866 (or malformed UTF-8) shows as "?".
    void write(std::string_view utf8);
    // One character at the cursor, which moves on.
    void put(char32_t character);
    void lineEnd();
    // Blanks the cell before the cursor and moves the cursor onto it, back
    // across a row end if needed; nothing at the top left corner.
    void back();
    // Blank screen, cursor at the top left, colour 7.
    void reset();

    void setColour(int colour) { colour_ = static_cast<uint8_t>(colour & 15); }
    int colour() const { return colour_; }
    // The cursor's cell, counted from 0.
    int row() const { return row_; }
    int column() const { return column_; }

    // The characters of a row (0..29) as UTF-8, blanks at its end left out:
    // what the row shows, for a screen reader.
    std::string rowText(int row) const;

    // The pixels, up to date.
    Surface& surface() {
        settle();
        return surface_;
    }
    const Surface& surface() const {
        const_cast<TextScreen*>(this)->settle();
        return surface_;
    }
    // Brings the pixels up to date with the rows scrolled meanwhile.
    void settle();

  private:
    void drawCell(int row, int column, unsigned char byte);
    // The glyph of `byte` in `colour` into the cell at pixel row `top`.
    void drawGlyph(int top, int column, unsigned char byte, uint8_t colour);
    void nextRow();

    Surface surface_;
    // Each cell's code page 866 byte (0: never written) and colour.
    std::array<unsigned char, rows * columns> cells_{};
    std::array<uint8_t, rows * columns> colours_{};
    // Rows scrolled since the pixels were moved: the picture shows row r at
    // row r + pendingScroll_, and the last pendingScroll_ rows are in the
    // cells only.
    int pendingScroll_ = 0;
    int row_ = 0;
    int column_ = 0;
    uint8_t colour_ = 7;
};
