// Where F12 keeps the pictures it saves on the desktop: the user's pictures
// folder (present/pictures_folder.h) or else the current folder, never
// replacing a file (a name that is taken gets -2, -3, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes `png` as `fileName` there; the message for the title: "saved PATH"
// or "cannot save PATH: why", valid UTF-8 ("?" for each byte of the path that
// belongs to no UTF-8 character).
std::string keepInPicturesFolder(const std::vector<uint8_t>& png, std::string_view fileName);
