/*
 * Copies a rectangle of palette pixels into a 32-bit window buffer, each pixel enlarged to a
 * square, then paints the cursor where it overlaps that rectangle. Rectangle edges are inclusive,
 * and nothing is clipped to the window, so the caller must pass a rectangle that fits both surface
 * and buffer.
 */
#include "present/sdl/scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The pixels (left..right, y) in one colour, scaled.
void fillScaled(uint8_t* origin, int pitch, int scale, int y, int left, int right,
                uint32_t colour) {
    for (int k = 0; k < scale; ++k) {
        auto* row = reinterpret_cast<uint32_t*>(
                        origin + static_cast<std::ptrdiff_t>(y * scale + k) * pitch) +
                    left * scale;
        std::fill(row, row + (right - left + 1) * scale, colour);
    }
}

} // namespace

void drawScaled(const Surface& surface, const ScreenRect& rect, uint8_t* origin, int pitch,
                int scale, const ScreenRect& cursor, uint8_t cursorColour,
                const uint32_t (&colours)[16]) {
    // Both edges count: left 10 and right 19 at scale 2 give 10 x 2 x 4 = 80 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((rect.right - rect.left + 1) * scale) * 4;
    const uint8_t* pixels = surface.pixels.data();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        uint8_t* first = origin + static_cast<std::ptrdiff_t>(y) * scale * pitch +
                         static_cast<std::ptrdiff_t>(rect.left) * scale * 4;
        auto* row = reinterpret_cast<uint32_t*>(first);
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * screenWidth;
        if (scale == 1) {
            for (int x = rect.left; x <= rect.right; ++x) {
                *row++ = colours[src[x] & 15];
            }
            continue;
        }
        for (int x = rect.left; x <= rect.right; ++x) {
            const uint32_t c = colours[src[x] & 15];
            for (int k = 0; k < scale; ++k) {
                *row++ = c;
            }
        }
        // The square's other rows are copies of the first, which saves looking the colours up
        // again: at scale 3, y = 2 fills window row 6 and copies it to 7 and 8.
        uint8_t* next = first;
        for (int k = 1; k < scale; ++k) {
            next += pitch;
            std::memcpy(next, first, rowBytes);
        }
    }
    // The cursor over what it covers of the part.
    const int left = std::max(rect.left, cursor.left);
    const int right = std::min(rect.right, cursor.right);
    // A cursor wholly above or below the part passes this test, but the loop then has no rows.
    if (cursor.empty() || left > right) {
        return;
    }
    for (int y = std::max(rect.top, cursor.top); y <= std::min(rect.bottom, cursor.bottom); ++y) {
        fillScaled(origin, pitch, scale, y, left, right, colours[cursorColour & 15]);
    }
}
