/*
 * Turns a 640x480 picture of palette numbers into a PNG's bytes and writes them to a file. The
 * rows are packed first, then compressed through function pointers looked up at the first call; if
 * that yields nothing, the same rows go into a stored stream. The buffers, the compressor and the
 * outcome of the lookup are shared by later calls, so two calls must not overlap.
 */
#include "present/png_picture.h"

#include "present/picture_file.h"
#include "present/png_format.h"
#include "system/lasting.h"

#include <dlfcn.h>
#include <libdeflate.h>
#include <memory>

namespace {

// Level 4 compresses these pictures about a third smaller than zlib's
// fastest level, as fast.
constexpr int compressionLevel = 4;

struct Deflate {
    decltype(&libdeflate_alloc_compressor) allocCompressor = nullptr;
    decltype(&libdeflate_zlib_compress) zlibCompress = nullptr;
    decltype(&libdeflate_zlib_compress_bound) zlibCompressBound = nullptr;
    libdeflate_compressor* compressor = nullptr; // one for the whole run
    std::unique_ptr<uint8_t[]> rows{new uint8_t[pngRowsSize]};
    std::vector<uint8_t> compressed;
    bool tried = false;
};

// libdeflate, loaded once; false where it cannot be had.
bool loadDeflate(Deflate& deflate) {
    if (deflate.tried) {
        return deflate.compressor != nullptr;
    }
    // Set before the attempt, so that a failure is remembered too: later pictures go straight to
    // the stored form without another dlopen.
    deflate.tried = true;
    void* library = ::dlopen("libdeflate.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    deflate.allocCompressor = reinterpret_cast<decltype(&libdeflate_alloc_compressor)>(
        ::dlsym(library, "libdeflate_alloc_compressor"));
    deflate.zlibCompress = reinterpret_cast<decltype(&libdeflate_zlib_compress)>(
        ::dlsym(library, "libdeflate_zlib_compress"));
    deflate.zlibCompressBound = reinterpret_cast<decltype(&libdeflate_zlib_compress_bound)>(
        ::dlsym(library, "libdeflate_zlib_compress_bound"));
    if (deflate.allocCompressor == nullptr || deflate.zlibCompress == nullptr ||
        deflate.zlibCompressBound == nullptr) {
        return false;
    }
    deflate.compressor = deflate.allocCompressor(compressionLevel);
    if (deflate.compressor != nullptr) {
        // The bound for 154080 bytes of rows (480 x 321) covers the worst case, so one buffer,
        // sized once, fits every picture.
        deflate.compressed.resize(deflate.zlibCompressBound(deflate.compressor, pngRowsSize));
    }
    return deflate.compressor != nullptr;
}

} // namespace

std::vector<uint8_t> encodePalettePng(const uint8_t* pixels) {
    Deflate& deflate = lasting<Deflate>();
    packPngRows(pixels, deflate.rows.get());
    if (loadDeflate(deflate)) {
        const std::size_t size =
            deflate.zlibCompress(deflate.compressor, deflate.rows.get(), pngRowsSize,
                                 deflate.compressed.data(), deflate.compressed.size());
        // Zero means the stream did not fit the buffer. The packed rows are unchanged by the
        // attempt, so the stored form below can still use them.
        if (size > 0) {
            return pngFile(deflate.compressed.data(), size);
        }
    }
    const std::vector<uint8_t> stored = storedZlib(deflate.rows.get(), pngRowsSize);
    return pngFile(stored.data(), stored.size());
}

PictureWritten writePngFile(const std::string& path, const uint8_t* pixels, Placing placing) {
    return writePictureFile(path, encodePalettePng(pixels), placing);
}
