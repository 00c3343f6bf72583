#include "present/png_picture.h"

#include "present/picture_file.h"
#include "screen/screen.h"

#include <csetjmp>
#include <png.h>

namespace {

extern "C" void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

extern "C" void onPngWarning(png_structp, png_const_charp) {}

extern "C" void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

extern "C" void flushNothing(png_structp) {}

// libpng reports its errors with longjmp, so nothing here has a destructor
// that the jump would skip. `row` has room for one packed row.
bool writeImage(std::vector<uint8_t>& out, const uint8_t* pixels, png_bytep row) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, screenWidth, screenHeight, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
    for (int y = 0; y < screenHeight; ++y) {
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * screenWidth;
        for (int x = 0; x < screenWidth; x += 2) {
            const unsigned high = src[x] & 15u;
            const unsigned low = src[x + 1] & 15u;
            row[x / 2] = static_cast<png_byte>(high << 4 | low);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> encodePalettePng(const uint8_t* pixels) {
    std::vector<uint8_t> out;
    out.reserve(16 * 1024);
    std::vector<png_byte> row(screenWidth / 2);
    if (!writeImage(out, pixels, row.data())) {
        out.clear();
    }
    return out;
}

PictureWritten writePngFile(const std::string& path, const uint8_t* pixels, Placing placing) {
    const std::vector<uint8_t> png = encodePalettePng(pixels);
    if (png.empty()) {
        return {Outcome::because("out of memory"), {}};
    }
    return writePictureFile(path, png, placing);
}
