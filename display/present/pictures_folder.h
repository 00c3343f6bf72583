// Where F12 saves pictures: the user's pictures folder (XDG_PICTURES_DIR, from
// the environment or from user-dirs.dirs) when it names an existing folder
// other than the home folder; else the current folder. user-dirs.dirs is read
// only where it is a regular file (a link to one included), its first 64 KiB
// at most; anything else there is as no file.
#pragma once

#include <string>
#include <string_view>

// The folder, ending in "/", or "" for the current folder.
std::string picturesFolder();

// The same from what it depends on: XDG_PICTURES_DIR and HOME from the
// environment (nullptr where unset), the text of user-dirs.dirs ("" where
// there is none), and whether a path is an existing folder.
std::string picturesFolderFrom(const char* picturesDir, const char* home, std::string_view userDirs,
                               bool (*isFolder)(const std::string&));
