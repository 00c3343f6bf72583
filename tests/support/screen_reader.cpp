/*
 * Recognises text in a picture by holding its cells against the font's bitmaps. glyphColour
 * compares one cell with one glyph, and readRow tries glyph after glyph on a cell until one fits.
 * colourRow leaves shapes aside and looks only at which colours are lit. Both ways read pixels
 * through cellPixel, so a picture smaller than the text screen reads as unlit beyond its edges.
 */
#include "screen_reader.h"

#include "screen/font8x16.h"
#include "text/cp866.h"

namespace screen_reader {

namespace {

// Pixel (x, y) of the cell, 0 outside the picture.
int cellPixel(const Snapshot& shot, int row, int column, int x, int y) {
    const int px = column * cellWidth + x;
    const int py = row * cellHeight + y;
    if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) {
        return 0;
    }
    return shot.at(px, py);
}

} // namespace

int glyphColour(const Snapshot& shot, int row, int column, unsigned char byte) {
    int colour = 0;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            // The highest bit is the leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
            const bool set = (textGlyphs[byte][y] & (0x80 >> x)) != 0;
            const int got = cellPixel(shot, row, column, x, y);
            if (!set && got != 0) {
                return -1;
            }
            if (set) {
                // A glyph pixel that is unlit, or lit in a second colour, rules the glyph out.
                if (got == 0 || (colour != 0 && got != colour)) {
                    return -1;
                }
                colour = got;
            }
        }
    }
    return colour;
}

std::string readRow(const Snapshot& shot, int row) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        int found = -1;
        // The lowest byte wins where several glyphs look the same.
        for (int byte = 0x20; byte < 0x100 && found < 0; ++byte) {
            if (glyphColour(shot, row, column, static_cast<unsigned char>(byte)) >= 0) {
                found = byte;
            }
        }
        text += found < 0 ? std::string("\u00b7") : cp866ToUtf8(std::string(1, char(found)));
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

std::string colourRow(const Snapshot& shot, int row) {
    std::string cells;
    for (int column = 0; column < columns; ++column) {
        char cell = '.';
        for (int y = 0; y < rowsAboveTheCursor; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const int got = cellPixel(shot, row, column, x, y);
                if (got == 0) {
                    continue;
                }
                const char digit = got < 16 ? "0123456789abcdef"[got] : '?';
                // Once "?", a cell stays so: pixels of colours 7, 14 and 7 take it from "." to
                // "7", then "?", and the last 7 does not bring it back.
                cell = cell == '.' || cell == digit ? digit : '?';
            }
        }
        cells += cell;
    }
    return cells;
}

} // namespace screen_reader
