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
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct PictureBundle {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> palette; // RGB triples
    std::vector<uint32_t> files;  // the picture each file shows, in the run's order
    // Each picture's packed rows, one after the other; read() points them into
    // the file, mapped for the rest of the run.
    std::vector<const uint8_t*> pictures;

    std::size_t rowBytes() const { return (width + 1) / 2; }
    std::size_t pictureBytes() const { return rowBytes() * height; }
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
    for (const uint8_t* picture : bundle.pictures) {
        out.append(picture, picture + bundle.pictureBytes());
    }
    return out;
}

// Reads a bundle, the file mapped whole at once (the pictures are not
// copied); false, with `problem` set, when the file is not one.
inline bool read(const char* path, PictureBundle& bundle, std::string& problem) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size < 8) {
        problem = std::string("cannot read ") + path;
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        problem = std::string("cannot map ") + path;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(mapped);
    bool ok = std::memcmp(bytes, magic, sizeof magic) == 0;
    std::size_t at = sizeof magic;
    auto take = [&](uint32_t& value) {
        if (!ok || size - at < 4) {
            ok = false;
            return;
        }
        value = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                static_cast<uint32_t>(bytes[at + 3]) << 24;
        at += 4;
    };
    uint32_t colours = 0, distinct = 0, count = 0;
    take(bundle.width);
    take(bundle.height);
    take(colours);
    ok = ok && colours <= 256 && size - at >= colours * 3;
    if (ok) {
        bundle.palette.assign(bytes + at, bytes + at + colours * 3);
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
    ok = ok && size - at == bundle.pictureBytes() * distinct;
    for (uint32_t i = 0; ok && i < distinct; ++i) {
        bundle.pictures.push_back(bytes + at);
        at += bundle.pictureBytes();
    }
    if (!ok) {
        problem = std::string(path) + " is not a picture bundle";
        ::munmap(mapped, size);
    }
    return ok;
}

} // namespace picture_bundle
