// PNG pictures of the screen for the web build, without a compression
// library: indexed colour, 4 bits a pixel, the screen's palette, the image
// data in stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <vector>

// 640x480 palette numbers (0..15, row by row) as a PNG file's bytes.
std::vector<uint8_t> encodeStoredPng(const uint8_t* pixels);
