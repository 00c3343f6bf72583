/*
 * Builds 4-bit palette PNG files by hand, without a compression library. packPngRows turns pixels
 * into filtered rows, a zlib stream is made of those rows, and pngFile wraps that stream in
 * chunks. storedZlib makes such a stream without compressing. The checksums differ by layer:
 * CRC-32 closes each chunk, Adler-32 closes the zlib stream.
 */
#include "present/png_format.h"

#include "screen/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Computed at compile time: entry n is the CRC remainder of byte n after eight shifts, lowest bit
// first.
constexpr std::array<uint32_t, 256> crcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

// Starts from all ones and inverts at the end, as PNG requires; no data gives 0.
uint32_t crc32(const uint8_t* data, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = crcTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// a sums the bytes from 1, and b sums the successive values of a. The single byte 0x61 makes both
// 98, giving 0x00620062; no data gives 1.
uint32_t adler32(const uint8_t* data, std::size_t size) {
    constexpr uint32_t mod = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    std::size_t i = 0;
    while (i < size) {
        // 5552 bytes keep the sums within 32 bits before the reduction.
        const std::size_t end = std::min(size, i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= mod;
        b %= mod;
    }
    return b << 16 | a;
}

void putBig32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// The length counts the data alone, while the CRC covers type and data. The type array has a fifth
// element for the terminating zero, which is not written. An empty chunk takes 12 bytes.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data,
              std::size_t size) {
    putBig32(out, static_cast<uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace

namespace {

// One row of 640 pixels as 320 bytes, two pixels a byte, the left one high.
void packRow(const uint8_t* src, uint8_t* out) {
#ifdef __SSE2__
    // Sixteen pixels at a time: in each 16-bit lane (p0 | p1 << 8),
    // p0 << 4 | p1, the lanes then packed to bytes.
    const __m128i low = _mm_set1_epi16(0x000F);
    for (int x = 0; x < screenWidth; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i left = _mm_and_si128(sixteen, low);
        const __m128i right = _mm_and_si128(_mm_srli_epi16(sixteen, 8), low);
        const __m128i pairs = _mm_or_si128(_mm_slli_epi16(left, 4), right);
        // Pixels 3 and 10 form the lane 0x0A03 and become 0x3A. No lane exceeds 0xFF, so the
        // saturating pack alters nothing; its low eight bytes are the result.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
        out += 8;
    }
#else
    if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels at a time, without a branch: in each 16-bit lane
        // (p0 | p1 << 8) the low byte becomes p0 << 4 | p1, and the four low
        // bytes are gathered.
        for (int x = 0; x < screenWidth; x += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, src + x, 8);
            eight &= 0x0F0F0F0F0F0F0F0Full;
            // The lane 0x0A03 gives 0xA030 | 0x000A, whose low byte is 0x3A; the mask drops the
            // high byte, where the next lane's bits also land.
            uint64_t packed = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFull;
            packed = (packed | (packed >> 8)) & 0x0000FFFF0000FFFFull;
            packed |= packed >> 16;
            const auto four = static_cast<uint32_t>(packed);
            std::memcpy(out, &four, 4);
            out += 4;
        }
    } else {
        for (int x = 0; x < screenWidth; x += 2) {
            *out++ = static_cast<uint8_t>((src[x] & 15u) << 4 | (src[x + 1] & 15u));
        }
    }
#endif
}

} // namespace

// rows needs room for 480 rows of 321 bytes, 154080 in all: one filter byte and 320 bytes of
// pixels each.
void packPngRows(const uint8_t* pixels, uint8_t* rows) {
    for (int y = 0; y < screenHeight; ++y) {
        *rows++ = 0; // filter type None
        packRow(pixels + static_cast<std::size_t>(y) * screenWidth, rows);
        rows += screenWidth / 2;
    }
}

// Takes a complete zlib stream, header and Adler-32 included, holding rows as packPngRows lays
// them out.
std::vector<uint8_t> pngFile(const uint8_t* zlib, std::size_t size) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature and chunk overhead come to 117 bytes, so 128 spare bytes avoid a reallocation.
    png.reserve(size + 128);
    std::vector<uint8_t> header;
    putBig32(header, screenWidth);
    putBig32(header, screenHeight);
    // 4 bits, palette, deflate, the standard filters, no interlace
    header.insert(header.end(), {4, 3, 0, 0, 0});
    putChunk(png, "IHDR", header.data(), header.size());
    std::array<uint8_t, 48> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[i * 3] = screenPalette[i].red;
        palette[i * 3 + 1] = screenPalette[i].green;
        palette[i * 3 + 2] = screenPalette[i].blue;
    }
    // The palette must come before the image data, and IEND must be last.
    putChunk(png, "PLTE", palette.data(), palette.size());
    putChunk(png, "IDAT", zlib, size);
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

std::vector<uint8_t> storedZlib(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> out;
    // Five bytes of header per block, plus room for the last block's header, the two leading bytes
    // and the checksum.
    out.reserve(size + size / 65535 * 5 + 16);
    out.push_back(0x78); // deflate, 32K window
    out.push_back(0x01); // no dictionary, fastest; header check bits
    std::size_t pos = 0;
    // Runs at least once, so empty input still gets the final block that deflate needs. A block's
    // length has 16 bits: 154080 bytes split into 65535, 65535 and 23010.
    do {
        const std::size_t length = std::min<std::size_t>(65535, size - pos);
        const bool last = pos + length == size;
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        // The length is repeated inverted, as the format demands of stored blocks; both go low
        // byte first, unlike the big-endian checksum.
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data + pos, data + pos + length);
        pos += length;
    } while (pos < size);
    putBig32(out, adler32(data, size));
    return out;
}
