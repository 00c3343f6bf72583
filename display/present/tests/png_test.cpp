/*
 * Draws through the graphics calls with no window, then reads the files back with libpng and
 * compares size, palette and pixels with what was drawn. One driver serves the whole process, so
 * the tests share its start and the running snapshot number, and none may count on being the
 * first. Snapshots come from reads of standard input and from CloseGraph, which is why one test
 * puts a pipe in place of standard input.
 */
#include "console/console.h"
#include "headless_graphics.h"
#include "present/driver.h"
#include "present/picture_file.h"
#include "present/png_picture.h"
#include "present/snapshots.h"
#include "run_program.h"
#include "screen/graph.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a file holds, with the colours left as palette numbers, so that the tests see the stored
// format and not a converted one.
struct Picture {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    std::vector<std::array<int, 3>> palette;
    std::vector<uint8_t> pixels; // one palette number a pixel
};

// Reads `path` with libpng as it is stored, the indexes unpacked to a byte each.
bool readPicture(const fs::path& path, Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // With null handlers libpng's own are used: an error prints a line and jumps to the setjmp
    // point below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in any later libpng call comes back here and gives false; the picture may then be
    // filled in part, so callers look at it only after true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.bitDepth = png_get_bit_depth(png, info);
    picture.colourType = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to libpng and go with the read structure, so they are copied out. Without
    // a palette the list stays empty.
    if (png_get_PLTE(png, info, &colours, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
        }
    }
    // Asked for before the update, which makes it take effect: each row then comes as one byte a
    // pixel, matching the width * height buffer, where a stored 4-bit row packs two.
    png_set_packing(png);
    png_read_update_info(png, info);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (png_uint_32 y = 0; y < picture.height; ++y) {
        png_read_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                     nullptr);
    }
    // Reads on to the file's end, so damage after the last row is an error too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

int pixelOf(const Picture& picture, int x, int y) {
    return picture
        .pixels[static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)];
}

// The driver of a program without a window, as the desktop's start sets it.
void startDriver() {
    // Each test calls this, alone or after others, but the driver is started once in a process.
    static bool started = false;
    if (!started) {
        started = true;
        PresentPlatform platform;
        platform.encodePicture = encodePalettePng;
        platform.openSnapshots = openSnapshots;
        startPresenting("organclock", false, platform);
    }
}

TEST(Png, IndexedFourBitWithTheScreenPaletteAndEveryPixel) {
    const TempDir temporary;
    const fs::path folder = temporary.path;
    startDriver();
    startHeadlessGraphics(folder);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            // The x * y part changes the pattern's step from row to row, so shifted or swapped
            // rows show up. At (2, 1) it gives 14 + 3 + 2 = 19, colour 3.
            PutPixel(x, y, (x * 7 + y * 3 + x * y) % 16);
        }
    }
    fs::path path = folder / "picture.png";
    // Written before CloseGraph, while the drawing is still the current picture.
    ASSERT_EQ(writePngFile(path, surfacePixels(), Placing::replace).status.text(), "");
    CloseGraph();

    Picture picture;
    ASSERT_TRUE(readPicture(path, picture));
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 480u);
    EXPECT_EQ(picture.bitDepth, 4);
    EXPECT_EQ(picture.colourType, PNG_COLOR_TYPE_PALETTE);
    // Order matters, as pixels are stored as places in this list: 4 is the red and 2 the green of
    // the snapshot test. Number 6 has 0x55 for green where the pattern of its neighbours would
    // give 0xAA.
    const std::vector<std::array<int, 3>> palette = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    EXPECT_EQ(picture.palette, palette);
    int wrong = 0;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            wrong += pixelOf(picture, x, y) != (x * 7 + y * 3 + x * y) % 16;
        }
    }
    EXPECT_EQ(wrong, 0);

    // A folder that is not there is a failure told in the status; it is not made on the way.
    EXPECT_NE(writePngFile((folder / "missing" / "picture.png").string(), surfacePixels(),
                           Placing::replace)
                  .status.text(),
              "");
}

// Runs `read` with standard input taken from a pipe holding `text`.
template <class Read> void withInput(const std::string& text, Read read) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Written in full before anyone reads, so the text must fit in the pipe's buffer. With the
    // write end closed, a reader finds the end of input after it.
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    // Kept so that the real standard input can be put back after the read.
    int saved = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    read();
    dup2(saved, 0);
    close(saved);
}

// Three pictures are due: one at the read, one at the first CloseGraph, and one at the CloseGraph
// of a second, empty start.
TEST(Png, SnapshotAtEveryReadAndCloseNumberedOnOverInitGraphs) {
    const TempDir temporary;
    const fs::path folder = temporary.path;
    startDriver();
    startHeadlessGraphics(folder);
    SetFillStyle(solidFill, 4);
    Bar(0, 0, 9, 9);
    withInput("x\n", [] { discardLine(); });
    ASSERT_EQ(listDir(folder).size(), 1u) << "a snapshot at the read";
    SetFillStyle(solidFill, 2);
    Bar(20, 0, 29, 9);
    CloseGraph();
    startDriver();
    startHeadlessGraphics(folder);
    CloseGraph();
    // Cleared so that the setting does not reach tests run later in this process.
    unsetenv("ORGANCLOCK_SNAPSHOTS");

    std::vector<std::string> names = listDir(folder);
    ASSERT_EQ(names.size(), 3u);
    // Earlier tests may have written snapshots, so the first number is taken from the name
    // ("0003.png" gives 3) and only the two after it must follow on.
    int first = std::atoi(names[0].c_str());
    ASSERT_GE(first, 1);
    for (int i = 0; i < 3; ++i) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d.png", first + i);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], expected);
    }
    // (red bar, green bar, elsewhere) in each snapshot
    const std::array<std::array<int, 3>, 3> seen = {{{4, 0, 0}, {4, 2, 0}, {0, 0, 0}}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Picture picture;
        ASSERT_TRUE(readPicture(folder / names[i], picture));
        // x 5 is inside the first bar (0 to 9), x 25 inside the second (20 to 29), and x 15 in the
        // gap, which stays 0.
        EXPECT_EQ(pixelOf(picture, 5, 5), seen[i][0]);
        EXPECT_EQ(pixelOf(picture, 25, 5), seen[i][1]);
        EXPECT_EQ(pixelOf(picture, 15, 5), seen[i][2]);
    }
}

TEST(PngDeathTest, UnwritableSnapshotEndsTheProgram) {
    const TempDir temporary;
    const fs::path folder = temporary.path;
    // Runs in a child process, since the failed write ends the program. The pattern takes any four
    // digits, as the number depends on the snapshots before it.
    EXPECT_EXIT(
        {
            startDriver();
            startHeadlessGraphics(folder / "missing");
            CloseGraph();
        },
        testing::ExitedWithCode(1), "cannot write the snapshot .*missing/[0-9]{4}\\.png");
}

} // namespace
