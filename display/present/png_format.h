// The PNG files of the screen: a 640x480 picture of palette numbers as an
// indexed PNG, 4 bits a pixel, with the screen's 16-colour palette. The
// image data is the rows, each a filter byte (0: none) and 320 bytes of two
// pixels each, as a zlib stream; how that stream is made (compressed or
// stored) is the encoder's. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The size of the rows with their filter bytes.
inline constexpr std::size_t pngRowsSize = 480 * (1 + 640 / 2);

// The rows of `pixels` (640x480 palette numbers, 0..15) into `rows`
// (pngRowsSize bytes).
void packPngRows(const uint8_t* pixels, uint8_t* rows);

// The whole file around `zlib`, the zlib stream of the rows.
std::vector<uint8_t> pngFile(const uint8_t* zlib, std::size_t size);

// A zlib stream of stored (uncompressed) deflate blocks holding `data`.
std::vector<uint8_t> storedZlib(const uint8_t* data, std::size_t size);
