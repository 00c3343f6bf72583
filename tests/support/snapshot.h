// Reads the screen snapshots the programs write in headless mode, and other
// pictures of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Snapshot {
    // In a picture read by readPicture: a colour outside the palette.
    static constexpr uint8_t offPalette = 16;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // palette numbers, row by row
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads an indexed PNG; fails the calling test (via exceptions) when the file is
// not the 640x480, 4-bit, 16-colour picture the programs write.
Snapshot readSnapshot(const std::string& path);

// Reads any PNG of the screen (a capture of the window, say), of any size and
// colour type, each pixel as the palette number of its colour or offPalette;
// throws when the file is not a PNG.
Snapshot readPicture(const std::string& path);

// The palette of the snapshots, as 0xRRGGBB.
extern const uint32_t snapshotPalette[16];
