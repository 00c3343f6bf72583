// The floor of a headless run: the run's own pictures (a picture bundle)
// written again as its PNG files with libpng at its fastest sensible setting
// (compression level 1, no row filter), each under a temporary name then
// renamed, and its transcript written to standard output. Nothing is drawn:
// the pictures are given.
//
//   libpng_floor BUNDLE FOLDER TRANSCRIPT [--once]
//
// --once: each distinct picture is encoded once and its bytes written for
// every file that shows it. Exit code 1 when a file cannot be written.
#include "floor_files.h"
#include "picture_bundle.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

namespace {

extern "C" void onPngWrite(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

extern "C" void onPngFlush(png_structp) {}

extern "C" void onPngError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "libpng_floor: %s\n", message);
    png_longjmp(png, 1);
}

// The PNG file's bytes of picture `rows`; false on libpng's error.
bool encode(const PictureBundle& bundle, const uint8_t* rows, std::vector<uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, bundle.width, bundle.height, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    const int colours = static_cast<int>(bundle.palette.size() / 3);
    for (std::size_t i = 0; i < bundle.palette.size() / 3; ++i) {
        palette[i] = {bundle.palette[i * 3], bundle.palette[i * 3 + 1], bundle.palette[i * 3 + 2]};
    }
    png_set_PLTE(png, info, palette, colours);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (uint32_t y = 0; y < bundle.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rows + bundle.rowBytes() * y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool once = argc == 5 && std::strcmp(argv[4], "--once") == 0;
    if (argc != 4 && !once) {
        std::fprintf(stderr, "usage: libpng_floor BUNDLE FOLDER TRANSCRIPT [--once]\n");
        return 2;
    }
    PictureBundle bundle;
    std::string problem;
    if (!picture_bundle::read(argv[1], bundle, problem)) {
        std::fprintf(stderr, "libpng_floor: %s\n", problem.c_str());
        return 1;
    }
    if (!floor_files::copyToStdout(argv[3])) {
        std::fprintf(stderr, "libpng_floor: cannot copy %s\n", argv[3]);
        return 1;
    }
    const bool written = floor_files::writePictures(
        bundle, argv[2], once, [&](const uint8_t* rows, std::vector<uint8_t>& bytes) {
            return encode(bundle, rows, bytes);
        });
    return written ? 0 : 1;
}
