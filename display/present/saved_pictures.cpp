#include "present/saved_pictures.h"

#include "present/picture_file.h"
#include "present/pictures_folder.h"

std::string keepInPicturesFolder(const std::vector<uint8_t>& png, std::string_view fileName) {
    const std::string file = picturesFolder() + std::string(fileName);
    const PictureWritten saved = png.empty() ? PictureWritten{Outcome::because("out of memory"), {}}
                                             : writePictureFile(file, png, Placing::keepExisting);
    return saved.status.ok() ? "saved " + saved.path
                             : "cannot save " + file + ": " + saved.status.text();
}
