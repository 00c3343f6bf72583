// PNG pictures of the screen on the desktop (present/png_format.h), their
// rows compressed with libdeflate. libdeflate is loaded when the first
// picture is made, not when the program starts: a run that makes none never
// loads it. Where it cannot be loaded the rows are stored uncompressed: the
// pictures are the same, only larger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 640x480 palette numbers (0..15, row by row) as a PNG file's bytes.
std::vector<uint8_t> encodePalettePng(const uint8_t* pixels);

// The same written as the file `path` (present/picture_file.h).
struct FileWritten;
enum class Placing;
FileWritten writePngFile(const std::string& path, const uint8_t* pixels, Placing placing);
