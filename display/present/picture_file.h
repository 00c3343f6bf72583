// A picture file written whole: to a temporary file in the folder it goes
// to, then put in place, never through a symbolic link and never leaving a
// partial or temporary file behind.
#pragma once

#include "system/outcome.h"

#include <cstdint>
#include <string>
#include <vector>

enum class Placing {
    replace,      // the file of that name is replaced (snapshots)
    keepExisting, // a name that is taken gets -2, -3, ... before ".png" (saved pictures)
};

struct PictureWritten {
    Outcome status;
    std::string path; // where it was put
};

PictureWritten writePictureFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                Placing placing);

// `path` with -n before its extension: picture.png, picture-2.png, ...
std::string numberedName(const std::string& path, int n);
