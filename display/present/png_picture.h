// PNG pictures of the screen: indexed colour, 4 bits a pixel, with the
// screen's 16-colour palette (screenPalette), made with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 640x480 palette numbers (0..15, row by row) as a PNG file's bytes; empty
// where libpng failed (out of memory).
std::vector<uint8_t> encodePalettePng(const uint8_t* pixels);

// The same written as the file `path` (present/picture_file.h).
struct PictureWritten;
enum class Placing;
PictureWritten writePngFile(const std::string& path, const uint8_t* pixels, Placing placing);
