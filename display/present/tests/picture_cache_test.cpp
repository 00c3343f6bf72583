// Each picture of a run encoded once, found again by its content.
#include "present/picture_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stand-in encoder: the "file" is the pixels' sum and the call's number.
int calls = 0;
std::vector<uint8_t> stamp(const uint8_t* pixels) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(screenWidth * screenHeight); ++i) {
        sum += pixels[i] * static_cast<unsigned>(i % 251 + 1);
    }
    ++calls;
    return {static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(calls)};
}

TEST(PictureCache, EachPictureEncodedOnce) {
    calls = 0;
    PictureCache cache(stamp);
    Surface chart;
    Surface text;
    const std::vector<uint8_t> blank = cache.pngOf(chart);
    EXPECT_EQ(cache.pngOf(chart), blank) << "unchanged";
    putPixel(chart, 300, 200, 4);
    const std::vector<uint8_t> withDot = cache.pngOf(chart);
    EXPECT_NE(withDot, blank);
    putPixel(chart, 300, 200, 0);
    EXPECT_EQ(cache.pngOf(chart), blank) << "drawn back: the first picture again";
    putPixel(chart, 300, 200, 4);
    EXPECT_EQ(cache.pngOf(chart), withDot);
    EXPECT_EQ(cache.pngOf(text), blank) << "another surface with the same pixels";
    putPixel(text, 639, 479, 2);
    const std::vector<uint8_t> corner = cache.pngOf(text);
    EXPECT_NE(corner, blank);
    EXPECT_EQ(cache.pngOf(chart), withDot) << "back to the first surface";
    EXPECT_EQ(cache.encoded(), 3);
    EXPECT_EQ(calls, 3);
}

TEST(PictureCache, APixelMovedWithinATileIsAnotherPicture) {
    calls = 0;
    PictureCache cache(stamp);
    Surface surface;
    putPixel(surface, 1, 1, 9);
    const std::vector<uint8_t> first = cache.pngOf(surface);
    putPixel(surface, 1, 1, 0);
    putPixel(surface, 2, 1, 9);
    EXPECT_NE(cache.pngOf(surface), first);
    EXPECT_EQ(cache.encoded(), 2);
}

// A stand-in encoder whose files are 1 MiB each.
std::vector<uint8_t> mebibyte(const uint8_t*) {
    return std::vector<uint8_t>(1 << 20, 7);
}

// At most 4 MiB of files are kept: of five pictures of 1 MiB the first goes,
// the oldest first, and is encoded again when it comes back.
TEST(PictureCache, KeepsAtMostFourMebibytes) {
    PictureCache cache(mebibyte);
    Surface surface;
    auto show = [&](int picture) {
        clearSurface(surface);
        putPixel(surface, picture, 0, 15);
        cache.pngOf(surface);
    };
    for (int picture = 1; picture <= 4; ++picture) {
        show(picture);
    }
    show(1);
    EXPECT_EQ(cache.encoded(), 4) << "four fit";
    show(5);
    EXPECT_EQ(cache.encoded(), 5);
    show(1);
    EXPECT_EQ(cache.encoded(), 6) << "the first was let go for the fifth";
    show(5);
    show(3);
    show(4);
    EXPECT_EQ(cache.encoded(), 6) << "the second went for the first, the rest kept";
    show(2);
    EXPECT_EQ(cache.encoded(), 7);
}

} // namespace
