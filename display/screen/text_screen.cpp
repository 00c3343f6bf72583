/*
 * Keeps a grid of character bytes and colours and draws it as glyphs into a pixel surface. Text
 * passes from write through put to drawCell, which stores the cell and draws it at once where the
 * picture has a place for it. Scrolling moves only the cells and counts the rows owed in
 * pendingScroll_; settle later moves the pixels once for all of them.
 */
#include "screen/text_screen.h"

#include "screen/font8x16.h"
#include "text/cp866.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstring>

void TextScreen::reset() {
    clearSurface(surface_, 0);
    cells_.fill(0);
    colours_.fill(0);
    pendingScroll_ = 0;
    row_ = 0;
    column_ = 0;
    colour_ = 7;
}

void TextScreen::drawGlyph(int top, int column, unsigned char byte, uint8_t colour) {
    const unsigned char* glyph = textGlyphs[byte];
    const int left = column * cellWidth;
    for (int y = 0; y < cellHeight; ++y) {
        uint8_t* pixel = surface_.pixels.data() + static_cast<std::size_t>(top + y) * screenWidth +
                         static_cast<std::size_t>(left);
        for (int x = 0; x < cellWidth; ++x) {
            // The top bit is the leftmost pixel: the mask is 0x80 for x = 0 and 0x01 for x = 7.
            // Clear bits are painted 0, so that the character drawn there before disappears.
            pixel[x] = (glyph[y] & (0x80 >> x)) != 0 ? colour : 0;
        }
    }
}

void TextScreen::drawCell(int row, int column, unsigned char byte) {
    const auto cell = static_cast<std::size_t>(row * columns + column);
    cells_[cell] = byte;
    colours_[cell] = colour_;
    // With pendingScroll_ 2, rows 28 and 29 have no place in the picture yet, while row 27 is
    // drawn at picture row 29.
    if (row >= rows - pendingScroll_) {
        return; // a row scrolled in since: drawn when the picture moves up
    }
    const int top = (row + pendingScroll_) * cellHeight;
    drawGlyph(top, column, byte, colour_);
    const int left = column * cellWidth;
    surface_.touch(left, top, left + cellWidth - 1, top + cellHeight - 1);
}

void TextScreen::nextRow() {
    column_ = 0;
    if (row_ + 1 < rows) {
        ++row_;
        return;
    }
    // Scrolls up one row; the last row is blank.
    std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
    // The last row's colours keep their old values: settle skips cells that hold 0, and drawCell
    // sets byte and colour together.
    std::fill(cells_.end() - columns, cells_.end(), 0);
    std::copy(colours_.begin() + columns, colours_.end(), colours_.begin());
    // Capped at rows: by then nothing of the old picture is kept, and settle redraws every row
    // from the cells.
    pendingScroll_ = std::min(pendingScroll_ + 1, rows);
    surface_.changed = wholeScreen;
}

void TextScreen::settle() {
    if (pendingScroll_ == 0) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(screenWidth) * cellHeight;
    const auto scrolled = static_cast<std::size_t>(pendingScroll_);
    const std::size_t kept = rows - scrolled;
    uint8_t* pixels = surface_.pixels.data();
    // The ranges can overlap, hence memmove: with 2 rows scrolled, 28 rows move up by 2.
    std::memmove(pixels, pixels + rowBytes * scrolled, rowBytes * kept);
    std::fill(pixels + rowBytes * kept, pixels + rowBytes * rows, uint8_t{0});
    for (int row = static_cast<int>(kept); row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto cell = static_cast<std::size_t>(row * columns + column);
            if (cells_[cell] != 0) {
                drawGlyph(row * cellHeight, column, cells_[cell], colours_[cell]);
            }
        }
    }
    pendingScroll_ = 0;
    surface_.changed = wholeScreen;
}

void TextScreen::put(char32_t character) {
    drawCell(row_, column_, cp866OrQuestion(character));
    if (++column_ == columns) {
        nextRow();
    }
}

void TextScreen::lineEnd() {
    nextRow();
}

void TextScreen::back() {
    if (column_ > 0) {
        --column_;
    } else if (row_ > 0) {
        --row_;
        column_ = columns - 1;
    } else {
        return;
    }
    drawCell(row_, column_, ' ');
}

void TextScreen::write(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (utf8[pos] == '\r') {
            ++pos;
            if (pos < utf8.size() && utf8[pos] == '\n') {
                ++pos;
                lineEnd();
            } else {
                // A CR LF split between two calls still ends one line: CR goes to column 0, then
                // LF moves down.
                column_ = 0;
            }
            continue;
        }
        if (utf8[pos] == '\n') {
            ++pos;
            lineEnd();
            continue;
        }
        const long cp = decodeUtf8(utf8, pos);
        put(cp < 0 ? U'?' : static_cast<char32_t>(cp));
    }
}

std::string TextScreen::rowText(int row) const {
    // A cell never written holds 0, which shows blank as a blank does.
    std::string bytes(columns, ' ');
    const unsigned char* first = cells_.data() + static_cast<std::size_t>(row) * columns;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (first[i] != 0) {
            bytes[i] = static_cast<char>(first[i]);
        }
    }
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so that the whole
    // string is erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp866ToUtf8(bytes);
}
