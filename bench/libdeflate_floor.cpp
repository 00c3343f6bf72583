// The size floor of a headless run's PNG files: the run's own pictures (a
// picture bundle) written again as PNG files whose image data libdeflate
// compresses whole at LEVEL (1 to 12; no row filter), one compressor kept for
// the run, each file under a temporary name then renamed; and the transcript
// written to standard output.
//
//   libdeflate_floor LEVEL BUNDLE FOLDER TRANSCRIPT [--once]
//
// --once: each distinct picture is encoded once and its bytes written for
// every file that shows it. Exit code 1 when a file cannot be written.
#include "floor_files.h"
#include "picture_bundle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <string>
#include <vector>

namespace {

void putBig(std::vector<uint8_t>& out, uint32_t value) {
    out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// A chunk of `type` holding `size` bytes of `data`.
void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t size) {
    putBig(out, static_cast<uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    putBig(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

struct Encoder {
    libdeflate_compressor* compressor;
    std::vector<uint8_t> raw;        // the rows, each after its filter byte (0: none)
    std::vector<uint8_t> compressed; // room for the image data
};

// The PNG file's bytes of picture `rows`.
void encode(const PictureBundle& bundle, const uint8_t* rows, Encoder& encoder,
            std::vector<uint8_t>& out) {
    const std::size_t rowBytes = bundle.rowBytes();
    encoder.raw.resize((rowBytes + 1) * bundle.height);
    for (uint32_t y = 0; y < bundle.height; ++y) {
        uint8_t* row = encoder.raw.data() + (rowBytes + 1) * y;
        row[0] = 0;
        std::memcpy(row + 1, rows + rowBytes * y, rowBytes);
    }
    encoder.compressed.resize(
        libdeflate_zlib_compress_bound(encoder.compressor, encoder.raw.size()));
    const std::size_t size =
        libdeflate_zlib_compress(encoder.compressor, encoder.raw.data(), encoder.raw.size(),
                                 encoder.compressed.data(), encoder.compressed.size());

    out.clear();
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);
    std::vector<uint8_t> header;
    putBig(header, bundle.width);
    putBig(header, bundle.height);
    header.insert(header.end(),
                  {4, 3, 0, 0, 0}); // 4 bits, palette, deflate, no filter, no interlace
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "PLTE", bundle.palette.data(), bundle.palette.size());
    putChunk(out, "IDAT", encoder.compressed.data(), size);
    putChunk(out, "IEND", nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    const bool once = argc == 6 && std::strcmp(argv[5], "--once") == 0;
    const int level = argc >= 5 ? std::atoi(argv[1]) : 0;
    if ((argc != 5 && !once) || level < 1 || level > 12) {
        std::fprintf(stderr, "usage: libdeflate_floor LEVEL BUNDLE FOLDER TRANSCRIPT [--once]\n");
        return 2;
    }
    PictureBundle bundle;
    std::string problem;
    if (!picture_bundle::read(argv[2], bundle, problem)) {
        std::fprintf(stderr, "libdeflate_floor: %s\n", problem.c_str());
        return 1;
    }
    if (!floor_files::copyToStdout(argv[4])) {
        std::fprintf(stderr, "libdeflate_floor: cannot copy %s\n", argv[4]);
        return 1;
    }
    Encoder encoder{libdeflate_alloc_compressor(level), {}, {}};
    if (encoder.compressor == nullptr) {
        std::fprintf(stderr, "libdeflate_floor: out of memory\n");
        return 1;
    }
    const bool written = floor_files::writePictures(
        bundle, argv[3], once, [&](const uint8_t* rows, std::vector<uint8_t>& bytes) {
            encode(bundle, rows, encoder, bytes);
            return true;
        });
    libdeflate_free_compressor(encoder.compressor);
    return written ? 0 : 1;
}
