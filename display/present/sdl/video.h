// SDL's video, started once for the whole run: SDL is loaded when the first
// window is to open (or ahead of it, while the user answers), not when the
// program starts, so console and headless runs start fast and small.
#pragma once

#include <string>
#include <string_view>

namespace sdl_video {

// Loads SDL and starts its video, once: a window opens fast after it. False,
// quietly, where no window can be had; `failure` then says why.
bool start(std::string_view programName);
// Where the environment names no display (none of DISPLAY, WAYLAND_DISPLAY
// and SDL_VIDEODRIVER is set), so that no window can open: why, in words;
// else empty. Looks at the environment only.
std::string missingDisplay();
const std::string& failure();
// Ends SDL's video, at the end of the program.
void shutdown();
// The display is gone: SDL is not called again.
bool lost();

} // namespace sdl_video
