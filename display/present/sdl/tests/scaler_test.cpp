// The screen scaled into a window's 32-bit pixels, the cursor drawn over it.
#include "present/sdl/scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Draws a small part of a surface at scales 1, 2 and 3, with and without a cursor, and checks
// every window pixel against the surface pixel it comes from. The sixteen colours all differ, so a
// wrong palette index shows.
constexpr uint32_t colours[16] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                  0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};

TEST(Scaler, EachPixelScaleByScaleWithTheCursorOverIt) {
    Surface surface;
    putPixel(surface, 1, 0, 3);
    putPixel(surface, 2, 1, 5);
    const ScreenRect part{0, 0, 3, 1};
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        for (const bool withCursor : {false, true}) {
            SCOPED_TRACE(withCursor);
            // At scale 2 this is 40 bytes: 32 for the part's four pixels, 8 to spare.
            const int pitch = 4 * scale * 4 + 8; // rows wider than the part, as a window's are
            std::vector<uint8_t> window(static_cast<std::size_t>(pitch * 2 * scale), 0);
            // Reaches to column 5 while the part ends at 3, so the cursor has to be cut off there.
            const ScreenRect cursor = withCursor ? ScreenRect{2, 1, 5, 1} : ScreenRect{};
            drawScaled(surface, part, window.data(), pitch, scale, cursor, 7, colours);
            for (int y = 0; y < 2 * scale; ++y) {
                for (int x = 0; x < 4 * scale; ++x) {
                    const int sx = x / scale;
                    const int sy = y / scale;
                    uint32_t expected = colours[surface.at(sx, sy)];
                    if (withCursor && sy == 1 && sx >= 2) {
                        expected = colours[7];
                    }
                    uint32_t got = 0;
                    std::memcpy(&got, window.data() + y * pitch + x * 4, 4);
                    EXPECT_EQ(got, expected) << "at " << x << "," << y;
                }
                // The first spare bytes of the row must still be 0.
                uint32_t beyond = 1;
                std::memcpy(&beyond, window.data() + y * pitch + 4 * scale * 4, 4);
                EXPECT_EQ(beyond, 0u) << "nothing drawn past the part";
            }
        }
    }
}

} // namespace
