#include "present/sdl/scaler.h"

#include <cstddef>
#include <cstring>

namespace {

bool inside(const ScreenRect& r, int x, int y) {
    return !r.empty() && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

void drawScaled(const Surface& surface, const ScreenRect& rect, uint8_t* origin, int pitch,
                int scale, const ScreenRect& cursor, uint8_t cursorColour,
                const uint32_t (&colours)[16]) {
    const std::size_t rowBytes = static_cast<std::size_t>((rect.right - rect.left + 1) * scale) * 4;
    const uint8_t* pixels = surface.pixels.data();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        uint8_t* first = origin + static_cast<std::ptrdiff_t>(y) * scale * pitch +
                         static_cast<std::ptrdiff_t>(rect.left) * scale * 4;
        auto* row = reinterpret_cast<uint32_t*>(first);
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * screenWidth;
        for (int x = rect.left; x <= rect.right; ++x) {
            const uint32_t c =
                inside(cursor, x, y) ? colours[cursorColour & 15] : colours[src[x] & 15];
            for (int k = 0; k < scale; ++k) {
                *row++ = c;
            }
        }
        uint8_t* next = first;
        for (int k = 1; k < scale; ++k) {
            next += pitch;
            std::memcpy(next, first, rowBytes);
        }
    }
}
