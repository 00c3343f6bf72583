// PNG pictures of the graphics screen: indexed colour, 4 bits a pixel, with
// the screen's 16-colour palette (screenPalette).
#pragma once

#include <cstdint>
#include <string>

// Writes `width` x `height` palette numbers (0..15, row by row) to `path`.
// Returns what went wrong, or an empty string when the file was written.
std::string writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height);
