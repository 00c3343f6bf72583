/*
 * Packs the picture into PNG rows, wraps them as a zlib stream and builds the file around that.
 */
#include "png_encoder.h"

#include "present/png_format.h"

#include <memory>

std::vector<uint8_t> encodeStoredPng(const uint8_t* pixels) {
    const std::unique_ptr<uint8_t[]> rows(new uint8_t[pngRowsSize]);
    packPngRows(pixels, rows.get());
    const std::vector<uint8_t> stored = storedZlib(rows.get(), pngRowsSize);
    return pngFile(stored.data(), stored.size());
}
