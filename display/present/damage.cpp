/*
 * Finds the screen parts to redraw by comparing a surface with the copy held in shown_.
 * partsToDraw only reads that copy; once the caller has drawn the parts, markShown brings it up to
 * date. Until a whole screen has been marked, partsToDraw asks for the whole screen, so shown_ is
 * not compared before it is filled.
 */
#include "present/damage.h"

#include <cstring>

namespace {

// Whether 32 pixels differ, compared 8 at a time.
bool tileRowDiffers(const uint8_t* a, const uint8_t* b) {
    // XOR leaves bits only where pixels differ and OR gathers them, so one test after the loop is
    // enough.
    uint64_t difference = 0;
    for (int i = 0; i < Damage::tileWidth; i += 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        difference |= x ^ y;
    }
    return difference != 0;
}

using Tiles = bool[Damage::tileRows][Damage::tileColumns];

// Edges are inclusive pixels: left 30 and right 33 mark columns 0 and 1. Nothing is clamped, so a
// rectangle has to lie on the screen.
void markTiles(Tiles& dirty, const ScreenRect& rect) {
    if (rect.empty()) {
        return;
    }
    for (int row = rect.top / Damage::tileHeight; row <= rect.bottom / Damage::tileHeight; ++row) {
        for (int column = rect.left / Damage::tileWidth; column <= rect.right / Damage::tileWidth;
             ++column) {
            dirty[row][column] = true;
        }
    }
}

} // namespace

// Not filled: nothing is compared with it before the first whole drawing.
Damage::Damage() : shown_(new uint8_t[screenWidth * screenHeight]) {}

bool Damage::tileDiffers(const Surface& surface, int column, int row) const {
    const std::size_t first = static_cast<std::size_t>(row * tileHeight) * screenWidth +
                              static_cast<std::size_t>(column * tileWidth);
    for (int y = 0; y < tileHeight; ++y) {
        const std::size_t at = first + static_cast<std::size_t>(y) * screenWidth;
        if (tileRowDiffers(surface.pixels.data() + at, shown_.get() + at)) {
            return true;
        }
    }
    return false;
}

int Damage::partsToDraw(const Surface& surface, const ScreenRect& changed,
                        std::span<const ScreenRect> alsoDraw, bool whole,
                        std::array<ScreenRect, maxParts>& parts) const {
    if (whole || !anyShown_) {
        parts[0] = wholeScreen;
        return 1;
    }
    Tiles dirty = {};
    if (!changed.empty()) {
        for (int row = changed.top / tileHeight; row <= changed.bottom / tileHeight; ++row) {
            for (int column = changed.left / tileWidth; column <= changed.right / tileWidth;
                 ++column) {
                // This assigns, so it must come before markTiles: run later, it would clear a
                // cursor tile whose pixels are unchanged.
                dirty[row][column] = tileDiffers(surface, column, row);
            }
        }
    }
    for (const ScreenRect& rect : alsoDraw) {
        markTiles(dirty, rect);
    }
    int count = 0;
    for (int row = 0; row < tileRows; ++row) {
        for (int column = 0; column < tileColumns; ++column) {
            if (!dirty[row][column]) {
                continue;
            }
            int last = column;
            while (last + 1 < tileColumns && dirty[row][last + 1]) {
                ++last;
            }
            // Edges are inclusive here too: dirty columns 3 to 5 in row 2 give left 96, top 32,
            // right 191, bottom 47.
            parts[static_cast<std::size_t>(count++)] = {column * tileWidth, row * tileHeight,
                                                        (last + 1) * tileWidth - 1,
                                                        (row + 1) * tileHeight - 1};
            column = last;
        }
    }
    return count;
}

void Damage::markShown(const Surface& surface, std::span<const ScreenRect> parts) {
    for (const ScreenRect& part : parts) {
        for (int y = part.top; y <= part.bottom; ++y) {
            const std::size_t at =
                static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(part.left);
            // Copies from the surface, not from the display, so the surface must still hold what
            // was drawn.
            std::memcpy(shown_.get() + at, surface.pixels.data() + at,
                        static_cast<std::size_t>(part.right - part.left + 1));
        }
        // Only a whole-screen part proves that every byte of shown_ has been filled.
        if (part == wholeScreen) {
            anyShown_ = true;
        }
    }
}
