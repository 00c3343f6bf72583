/*
 * Writes a picture of palette numbers as a 16-colour PNG file with two pixels to a byte.
 * writePalettePng owns the file, the row buffer and the error text, and lends them to writeImage,
 * which does all the libpng work. A libpng error jumps from onPngError back into writeImage, which
 * frees its structures and returns false. The result is an empty string on success and otherwise
 * the first problem met.
 */
#include "png_picture.h"

#include "screen.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace {

struct ErrorText {
    char text[256];
};

// Must not return, since libpng counts on its error handler to leave. The message is copied first,
// cut to 255 characters if longer.
extern "C" void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// Given to libpng so that its default handler does not print warnings to standard error.
extern "C" void onPngWarning(png_structp, png_const_charp) {}

// libpng reports its errors with longjmp, so nothing here has a destructor.
// `row` has room for one packed row.
bool writeImage(std::FILE* file, const uint8_t* pixels, int width, int height, png_bytep row,
                ErrorText& error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(error.text, sizeof error.text, "out of memory");
        return false;
    }
    // Later libpng errors arrive here as a second return from setjmp, with both structures still
    // to be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue};
    }
    png_set_PLTE(png, info, palette, 16);
    // Row filters rarely help an indexed picture; without them writing is faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // The pictures are mostly one colour: the fastest compression is small enough.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // The left pixel takes the high four bits: colours 15 and 1 give 0xF1. With an odd width
        // the last low half is 0.
        for (int x = 0; x < width; x += 2) {
            unsigned high = src[x] & 15u;
            unsigned low = x + 1 < width ? src[x + 1] & 15u : 0u;
            row[x / 2] = static_cast<png_byte>(high << 4 | low);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    // Kept outside writeImage because longjmp would skip the vector's destructor there. Rounding
    // up gives 3 bytes for a width of 5.
    std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
    ErrorText error{};
    bool written = writeImage(file, pixels, width, height, row.data(), error);
    std::string problem;
    if (!written) {
        problem = error.text;
    }
    // Buffered data may fail only when it is flushed or closed, so both are checked; an earlier
    // problem is not overwritten.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (problem.empty()) {
            problem = std::strerror(errno);
        }
    }
    if (std::fclose(file) != 0 && problem.empty()) {
        problem = std::strerror(errno);
    }
    if (!problem.empty()) {
        // Removes the incomplete file, so a failed call does not leave a broken picture behind.
        std::remove(path.c_str());
    }
    return problem;
}
