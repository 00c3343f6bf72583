#include "screen/text_screen.h"

#include "screen/font8x16.h"
#include "text/cp866.h"

#include <algorithm>
#include <cstring>

void TextScreen::reset() {
    clearSurface(surface_, 0);
    cells_.fill(0);
    row_ = 0;
    column_ = 0;
    colour_ = 7;
}

void TextScreen::drawCell(int row, int column, unsigned char byte) {
    cells_[static_cast<std::size_t>(row * columns + column)] = byte;
    const unsigned char* glyph = textGlyphs[byte];
    const int left = column * cellWidth;
    const int top = row * cellHeight;
    for (int y = 0; y < cellHeight; ++y) {
        uint8_t* pixel = surface_.pixels.data() + static_cast<std::size_t>(top + y) * screenWidth +
                         static_cast<std::size_t>(left);
        for (int x = 0; x < cellWidth; ++x) {
            pixel[x] = (glyph[y] & (0x80 >> x)) != 0 ? colour_ : 0;
        }
    }
    surface_.touch(left, top, left + cellWidth - 1, top + cellHeight - 1);
}

void TextScreen::nextRow() {
    column_ = 0;
    if (row_ + 1 < rows) {
        ++row_;
        return;
    }
    // Scrolls up one row; the last row is blank.
    const std::size_t rowBytes = static_cast<std::size_t>(screenWidth) * cellHeight;
    uint8_t* pixels = surface_.pixels.data();
    std::memmove(pixels, pixels + rowBytes, rowBytes * (rows - 1));
    std::fill(pixels + rowBytes * (rows - 1), pixels + rowBytes * rows, uint8_t{0});
    std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns, cells_.end(), 0);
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
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp866ToUtf8(bytes);
}
