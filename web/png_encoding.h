// The web build's PNG pictures in memory, for the page's downloads: the
// bytes writePalettePng puts in a file.
#pragma once

#include <cstdint>
#include <vector>

// `width` x `height` palette numbers (0..15, row by row) as a PNG file's bytes.
std::vector<uint8_t> encodePalettePng(const uint8_t* pixels, int width, int height);
