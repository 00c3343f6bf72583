// The pictures of one run of a program, as the bench's floor programs read
// them: every distinct picture once, as the packed rows of a 4-bit palette
// PNG, its palette, and which picture each file of the run shows. Made once
// from the run's own snapshots (pack_pictures), read by the floors before
// they write the run's files again.
//
// The file, integers little-endian 32-bit: "OCPICT01", width, height, the
// palette's number of colours and its RGB bytes, the number of distinct
// pictures, the number of files and each file's picture, then the pictures'
// rows, (width + 1) / 2 bytes a row.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct PictureBundle {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> palette;               // RGB triples
    std::vector<uint32_t> files;                // the picture each file shows, in the run's order
    std::vector<std::vector<uint8_t>> pictures; // packed rows, one after the other

    std::size_t rowBytes() const { return (width + 1) / 2; }
};

namespace picture_bundle {

inline constexpr char magic[8] = {'O', 'C', 'P', 'I', 'C', 'T', '0', '1'};

inline void put(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

inline std::string encode(const PictureBundle& bundle) {
    std::string out(magic, sizeof magic);
    put(out, bundle.width);
    put(out, bundle.height);
    put(out, static_cast<uint32_t>(bundle.palette.size() / 3));
    out.append(bundle.palette.begin(), bundle.palette.end());
    put(out, static_cast<uint32_t>(bundle.pictures.size()));
    put(out, static_cast<uint32_t>(bundle.files.size()));
    for (uint32_t picture : bundle.files) {
        put(out, picture);
    }
    for (const std::vector<uint8_t>& picture : bundle.pictures) {
        out.append(picture.begin(), picture.end());
    }
    return out;
}

// Reads a bundle; false, with `problem` set, when the file is not one.
inline bool read(const char* path, PictureBundle& bundle, std::string& problem) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        problem = std::string("cannot open ") + path;
        return false;
    }
    std::string bytes;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.append(buffer, got);
    }
    std::fclose(file);
    std::size_t at = 0;
    bool ok = bytes.size() >= sizeof magic && std::memcmp(bytes.data(), magic, sizeof magic) == 0;
    at = sizeof magic;
    auto take = [&](uint32_t& value) {
        if (!ok || bytes.size() - at < 4) {
            ok = false;
            return;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        }
        at += 4;
    };
    uint32_t colours = 0, distinct = 0, count = 0;
    take(bundle.width);
    take(bundle.height);
    take(colours);
    ok = ok && colours <= 256 && bytes.size() - at >= colours * 3;
    if (ok) {
        bundle.palette.assign(bytes.begin() + at, bytes.begin() + at + colours * 3);
        at += colours * 3;
    }
    take(distinct);
    take(count);
    ok = ok && bundle.width > 0 && bundle.width <= 1 << 14 && bundle.height > 0 &&
         bundle.height <= 1 << 14;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t picture = 0;
        take(picture);
        ok = ok && picture < distinct;
        bundle.files.push_back(picture);
    }
    const std::size_t size = bundle.rowBytes() * bundle.height;
    ok = ok && bytes.size() - at == size * distinct;
    for (uint32_t i = 0; ok && i < distinct; ++i) {
        bundle.pictures.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
        at += size;
    }
    if (!ok) {
        problem = std::string(path) + " is not a picture bundle";
    }
    return ok;
}

} // namespace picture_bundle
