// The snapshot presenter: no window, the screen written as numbered PNG
// pictures (0001.png, 0002.png, ...) into a folder, at every refresh (the
// start of every input read) and every checkpoint. The numbers run on over
// the whole run, across charts. Nobody watches: no keys, no requests.
#pragma once

#include "present/platform.h"
#include "present/presenter.h"

#include <memory>
#include <string>
#include <string_view>

// Snapshots into `folder` for the program `name`, PNG bytes made by
// `encode`. A snapshot that cannot be written ends the program with exit
// code 1 and a line naming the file and the reason.
std::unique_ptr<Presenter> openSnapshots(std::string_view name, std::string folder,
                                         std::vector<uint8_t> (*encode)(const uint8_t* pixels));
