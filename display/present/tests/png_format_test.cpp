// The PNG files' rows: two pixels a byte, the left one high, each row after
// its filter byte.
#include "present/png_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PngFormat, RowsPackTwoPixelsAByte) {
    std::vector<uint8_t> pixels(640 * 480);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>((i * 7 + i / 640 * 3) % 16);
    }
    pixels[0] = 0xF3; // only the low four bits count
    std::vector<uint8_t> rows(pngRowsSize);
    packPngRows(pixels.data(), rows.data());
    int wrong = 0;
    for (std::size_t y = 0; y < 480; ++y) {
        const uint8_t* row = rows.data() + y * 321;
        wrong += row[0] != 0;
        for (std::size_t x = 0; x < 640; x += 2) {
            const auto expected = static_cast<uint8_t>((pixels[y * 640 + x] & 15) << 4 |
                                                       (pixels[y * 640 + x + 1] & 15));
            wrong += row[1 + x / 2] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
