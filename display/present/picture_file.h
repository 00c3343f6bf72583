// A picture file written whole (system/whole_file.h): a snapshot replaces
// the file of its name, a saved picture never does.
#pragma once

#include "system/whole_file.h"

#include <cstdint>
#include <string>
#include <vector>

using PictureWritten = FileWritten;

PictureWritten writePictureFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                Placing placing);
