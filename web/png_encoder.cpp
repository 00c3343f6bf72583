// The stored deflate blocks carry their own CRC-32 and Adler-32.
#include "png_encoder.h"

#include "screen/screen.h"

#include <algorithm>
#include <array>

namespace {

std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

uint32_t crc32(const uint8_t* data, std::size_t size) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    constexpr uint32_t mod = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        // 5552 bytes keep the sums within 32 bits before the reduction.
        const std::size_t end = std::min(data.size(), i + 5552);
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

void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks holding `raw`.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out;
    out.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    out.push_back(0x78); // deflate, 32K window
    out.push_back(0x01); // no dictionary, fastest; header check bits
    std::size_t pos = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + length == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    } while (pos < raw.size());
    putBig32(out, adler32(raw));
    return out;
}

} // namespace

std::vector<uint8_t> encodeStoredPng(const uint8_t* pixels) {
    constexpr int width = screenWidth;
    constexpr int height = screenHeight;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    header.insert(header.end(),
                  {4, 3, 0, 0, 0}); // 4 bits, palette, deflate, no filter method, no interlace
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> palette;
    for (const ScreenColour& c : screenPalette) {
        palette.insert(palette.end(), {c.red, c.green, c.blue});
    }
    putChunk(png, "PLTE", palette);
    const std::size_t rowBytes = static_cast<std::size_t>(width + 1) / 2;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        raw.push_back(0); // filter type None
        for (int x = 0; x < width; x += 2) {
            const unsigned high = src[x] & 15u;
            const unsigned low = x + 1 < width ? src[x + 1] & 15u : 0u;
            raw.push_back(static_cast<uint8_t>(high << 4 | low));
        }
    }
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", {});
    return png;
}
