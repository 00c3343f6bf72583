#include "present/saved_pictures.h"

#include "present/picture_file.h"
#include "present/pictures_folder.h"
#include "text/utf8.h"

std::string keepInPicturesFolder(const std::vector<uint8_t>& png, std::string_view fileName) {
    const std::string file = picturesFolder() + std::string(fileName);
    const PictureWritten saved = png.empty() ? PictureWritten{Outcome::because("out of memory"), {}}
                                             : writePictureFile(file, png, Placing::keepExisting);
    // A title is UTF-8: a folder's name that is not shows "?" for its bad bytes.
    return saved.status.ok() ? "saved " + validUtf8(saved.path)
                             : "cannot save " + validUtf8(file) + ": " + saved.status.text();
}
