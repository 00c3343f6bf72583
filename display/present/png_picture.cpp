#include "present/png_picture.h"

#include "present/numbered_name.h"
#include "screen/screen.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <vector>

namespace {

struct ErrorText {
    char text[256];
};

extern "C" void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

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

// A new, empty temporary file beside `path`; its descriptor, or -1.
int createTemporary(const std::string& path, std::string& temporary) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    temporary = folder + "." + name + ".XXXXXX";
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// Puts the written temporary file in place; what went wrong, or "".
std::string place(const std::string& temporary, const std::string& path, Placing placing,
                  std::string& placedAt) {
    if (placing == Placing::replace) {
        // rename replaces a symbolic link of that name, never what it points to
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            return std::strerror(errno);
        }
        placedAt = path;
        return {};
    }
    for (int n = 1; n < 10'000; ++n) {
        const std::string candidate = numbered(path, n);
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, candidate.c_str(),
                        RENAME_NOREPLACE) == 0) {
            placedAt = candidate;
            return {};
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return std::strerror(errno);
        }
        // A file system without renameat2: a hard link never replaces either.
        if (::link(temporary.c_str(), candidate.c_str()) == 0) {
            ::unlink(temporary.c_str());
            placedAt = candidate;
            return {};
        }
        if (errno != EEXIST) {
            return std::strerror(errno);
        }
    }
    return "no free name";
}

} // namespace

PngResult writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                          Placing placing) {
    PngResult result;
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0) {
        result.problem = std::strerror(errno);
        return result;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        result.problem = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return result;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width + 1) / 2);
    ErrorText error{};
    if (!writeImage(file, pixels, width, height, row.data(), error)) {
        result.problem = error.text;
    }
    if ((std::fflush(file) != 0 || std::ferror(file)) && result.problem.empty()) {
        result.problem = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && result.problem.empty()) {
        result.problem = std::strerror(errno);
    }
    if (result.problem.empty()) {
        result.problem = place(temporary, path, placing, result.path);
    }
    if (!result.problem.empty()) {
        ::unlink(temporary.c_str());
    }
    return result;
}
