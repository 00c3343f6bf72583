// PNG pictures of the screen: indexed colour, 4 bits a pixel, with the
// screen's 16-colour palette (screenPalette).
//
// A picture is written to a temporary file in the folder it goes to, then put
// in place whole: never through a symbolic link, never leaving a partial or
// temporary file behind.
#pragma once

#include <cstdint>
#include <string>

enum class Placing {
    replace,      // the file of that name is replaced (snapshots)
    keepExisting, // a name that is taken gets -2, -3, ... before ".png" (saved pictures)
};

struct PngResult {
    std::string problem; // what went wrong; empty when the file was written
    std::string path;    // where it was put
};

// Writes `width` x `height` palette numbers (0..15, row by row) as `path`.
PngResult writePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                          Placing placing = Placing::replace);
