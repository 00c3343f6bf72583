// Reads the text screen in a picture of the screen: 80 columns by 30 rows of
// 8x16 cells from the top left corner, for the tests in C++ and, through the
// text_screen_rows tool, for the real-window tests.
#pragma once

#include "snapshot.h"

#include <string>

namespace screen_reader {

constexpr int columns = 80;
constexpr int rows = 30;
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;
// The cursor blinks in a cell's two lowest pixel rows.
constexpr int rowsAboveTheCursor = 14;

// The colour the cell draws `byte`'s glyph in, -1 when it does not show that
// glyph (0 for a blank glyph on a blank cell).
int glyphColour(const Snapshot& shot, int row, int column, unsigned char byte);

// What a row reads (ASCII and code page 866 glyphs, "·" for a cell no glyph
// matches), without its trailing blanks.
std::string readRow(const Snapshot& shot, int row);

// The colours of a row, one character a cell: "." for a cell with nothing lit,
// the colour's hex digit (1 to f) for a cell lit in one colour, "?" for one lit
// in several or in a colour outside the palette. Only the cells' pixel rows
// above the cursor count. Pixels outside the picture are unlit.
std::string colourRow(const Snapshot& shot, int row);

} // namespace screen_reader
