// The PNG files' rows: two pixels a byte, the left one high, each row after
// its filter byte; and the file of stored blocks, as another reader sees it.
#include "present/png_format.h"
#include "snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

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

// The file made where libdeflate cannot be loaded, its rows in stored blocks
// (three: the rows are more than a block holds), read by libpng: every pixel
// in its colour, with neither an error nor a warning.
TEST(PngFormat, StoredBlocksAreAFileLibpngReads) {
    std::vector<uint8_t> pixels(640 * 480);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t x = i % 640;
        const std::size_t y = i / 640;
        pixels[i] = static_cast<uint8_t>((x * 7 + y * 3 + x * y) % 16);
    }
    std::vector<uint8_t> rows(pngRowsSize);
    packPngRows(pixels.data(), rows.data());
    const std::vector<uint8_t> zlib = storedZlib(rows.data(), rows.size());
    const std::vector<uint8_t> file = pngFile(zlib.data(), zlib.size());

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0)
        << image.message;
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    EXPECT_EQ(image.warning_or_error, 0u) << image.message;
    int wrong = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t colour = snapshotPalette[pixels[i]];
        wrong += rgb[i * 3] != (colour >> 16 & 0xFF) || rgb[i * 3 + 1] != (colour >> 8 & 0xFF) ||
                 rgb[i * 3 + 2] != (colour & 0xFF);
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
