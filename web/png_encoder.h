// PNG pictures of the screen for the web build (present/png_format.h),
// without a compression library: the rows in stored deflate blocks.
#pragma once

#include <cstdint>
#include <vector>

// 640x480 palette numbers (0..15, row by row) as a PNG file's bytes.
std::vector<uint8_t> encodeStoredPng(const uint8_t* pixels);
