/*
 * Decodes a PNG with libpng into one palette number a pixel. Both public readers go through
 * readPng, which differs by mode: a snapshot must match the fixed size, depth and palette and
 * keeps its stored indexes, while another picture is turned into RGB and matched colour by colour.
 * Failures leave as std::runtime_error with the path in the message.
 */
#include "snapshot.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <vector>

// The position is the colour's number, which pixels hold and tests compare, so the order must
// stay.
const uint32_t snapshotPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

// The palette number of a colour, or Snapshot::offPalette.
uint8_t paletteNumber(uint32_t rgb) {
    for (uint8_t i = 0; i < 16; ++i) {
        // Only an exact match counts: 0x00AA00 gives 2, but 0x00AA01 gives offPalette.
        if (snapshotPalette[i] == rgb) {
            return i;
        }
    }
    return Snapshot::offPalette;
}

// A snapshot (`anyPicture` false): only the 640x480, 4-bit, 16-colour picture
// the programs write, its indexes as they are stored. Any picture: each pixel
// through its colour.
Snapshot readPng(const std::string& path, bool anyPicture) {
    // The pointer closes the file on return and when an exception is thrown below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error in a later call by jumping back here, where setjmp then returns a
    // value other than 0.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("bad PNG " + path);
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    Snapshot s;
    s.width = static_cast<int>(png_get_image_width(png, info));
    s.height = static_cast<int>(png_get_image_height(png, info));
    if (anyPicture) {
        // Whatever its colour type: 8-bit RGB.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
    } else {
        int depth = png_get_bit_depth(png, info);
        int type = png_get_color_type(png, info);
        png_colorp palette = nullptr;
        int colours = 0;
        png_get_PLTE(png, info, &palette, &colours);
        // colours stays 0 in a picture without a palette, so the loop does not touch the null
        // pointer.
        bool paletteOk = colours == 16;
        for (int i = 0; paletteOk && i < 16; ++i) {
            uint32_t rgb = (uint32_t(palette[i].red) << 16) | (uint32_t(palette[i].green) << 8) |
                           palette[i].blue;
            paletteOk = rgb == snapshotPalette[i];
        }
        if (s.width != 640 || s.height != 480 || depth != 4 || type != PNG_COLOR_TYPE_PALETTE ||
            !paletteOk) {
            png_destroy_read_struct(&png, &info, nullptr);
            throw std::runtime_error("not a 640x480 4-bit 16-colour picture: " + path);
        }
        png_set_packing(png); // one byte a pixel
    }
    png_set_interlace_handling(png);
    // This must follow the conversions asked for above, because the row size read next counts the
    // converted row: for 640 pixels, 640 bytes when unpacked to one byte each, 1920 as RGB.
    png_read_update_info(png, info);
    const std::size_t width = static_cast<std::size_t>(s.width);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> stored(rowBytes * static_cast<std::size_t>(s.height));
    // These point into `stored`, which must not be resized while they are in use.
    std::vector<png_bytep> rows;
    for (int y = 0; y < s.height; ++y) {
        rows.push_back(stored.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    s.pixels.resize(width * static_cast<std::size_t>(s.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // RGB takes three bytes a pixel, so pixel 2 starts at byte 6; an unpacked index takes
            // one.
            const png_bytep p = rows[y] + (anyPicture ? 3 * x : x);
            s.pixels[y * width + x] =
                anyPicture ? paletteNumber((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2])
                           : p[0];
        }
    }
    return s;
}

} // namespace

Snapshot readSnapshot(const std::string& path) {
    return readPng(path, false);
}

Snapshot readPicture(const std::string& path) {
    return readPng(path, true);
}
