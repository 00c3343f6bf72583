// The page's presenter: the 640x480 surface in a canvas, and the keys typed
// into the page (web/page/page.js owns the canvas, the cursor's layer over
// it, the line under it and the keys).
#pragma once

#include "present/presenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace canvas {

std::unique_ptr<Presenter> open(std::string_view programName, std::string_view title,
                                std::string& why);
// F12 or the page's button: the picture's PNG bytes handed to the page, which
// downloads them under the program's name and the local time.
std::string downloadPicture(const std::vector<uint8_t>& png, std::string_view fileName);

} // namespace canvas
