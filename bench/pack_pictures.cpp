// Reads the snapshots one run of a program wrote (0001.png, 0002.png, ... in
// a folder) and writes them as a picture bundle (picture_bundle.h), each
// distinct picture once, for the floor programs.
//
//   pack_pictures SNAPSHOT_FOLDER BUNDLE
//
// Prints "FILES files, DISTINCT distinct pictures"; exit code 1 when a file is
// not a snapshot as the programs write them (640x480, 4 bits, their palette).
#include "picture_bundle.h"
#include "snapshot.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The palette as the bundle keeps it: red, green, blue bytes.
std::vector<uint8_t> bundlePalette() {
    std::vector<uint8_t> palette;
    for (uint32_t rgb : snapshotPalette) {
        palette.insert(palette.end(), {static_cast<uint8_t>(rgb >> 16),
                                       static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
    }
    return palette;
}

// A snapshot's palette numbers packed two a byte, the first in the high
// half, as a 4-bit PNG stores its rows.
std::vector<uint8_t> packedRows(const Snapshot& snapshot) {
    const std::size_t width = static_cast<std::size_t>(snapshot.width);
    const std::size_t rowBytes = (width + 1) / 2;
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(snapshot.height), 0);
    for (std::size_t y = 0; y < static_cast<std::size_t>(snapshot.height); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const uint8_t pixel = snapshot.pixels[y * width + x];
            rows[y * rowBytes + x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? pixel << 4 : pixel);
        }
    }
    return rows;
}

std::vector<std::string> pngFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name[0] != '.' && name.ends_with(".png")) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_pictures SNAPSHOT_FOLDER BUNDLE\n");
        return 2;
    }
    const std::string folder = argv[1];
    PictureBundle bundle;
    std::vector<std::vector<uint8_t>> pictures;
    std::unordered_map<std::string, uint32_t> seen; // each distinct picture's rows
    for (const std::string& name : pngFiles(folder)) {
        Snapshot snapshot;
        try {
            snapshot = readSnapshot(folder + "/" + name);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "pack_pictures: %s\n", error.what());
            return 1;
        }
        bundle.width = static_cast<uint32_t>(snapshot.width);
        bundle.height = static_cast<uint32_t>(snapshot.height);
        bundle.palette = bundlePalette();
        std::vector<uint8_t> rows = packedRows(snapshot);
        auto [at, added] =
            seen.emplace(std::string(rows.begin(), rows.end()), static_cast<uint32_t>(seen.size()));
        if (added) {
            pictures.push_back(std::move(rows));
        }
        bundle.files.push_back(at->second);
    }
    if (bundle.files.empty()) {
        std::fprintf(stderr, "pack_pictures: no PNG files in %s\n", folder.c_str());
        return 1;
    }
    for (const std::vector<uint8_t>& picture : pictures) {
        bundle.pictures.push_back(picture.data());
    }
    const std::string bytes = picture_bundle::encode(bundle);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "pack_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%zu files, %zu distinct pictures\n", bundle.files.size(), bundle.pictures.size());
    return 0;
}
