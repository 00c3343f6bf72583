/*
 * Hands the encoded bytes to writeWholeFile and returns its result unchanged.
 */
#include "present/picture_file.h"

PictureWritten writePictureFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                Placing placing) {
    return writeWholeFile(path, bytes.data(), bytes.size(), placing);
}
