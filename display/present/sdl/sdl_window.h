// The window presenter: the shown surface in an SDL window, scaled by the
// largest whole factor that fits, and the keys typed into the window.
//
// Only what changed is shown: the tiles of the shown surface that differ from
// what the window shows, at once on refresh() and while waiting for an event,
// and while the program draws without reading, at most once a display frame.
// The window's own keys (Alt+Enter for fullscreen) are handled with every look
// at the window's events; F12 and closing (or Ctrl-C in it) come as requests.
#pragma once

#include "present/presenter.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdl_window {

// Gets SDL ready (loads it and starts its video) ahead of the first window.
void prepare(std::string_view programName);
// Why no window can open, where the environment names no display; else empty.
std::string missingDisplay();
// Opens a window; nullptr where none can be had (no display, SDL's offscreen
// or dummy driver, any failure of SDL), `why` saying why.
std::unique_ptr<Presenter> open(std::string_view programName, std::string_view title,
                                std::string& why);
// Ends SDL's video, at the end of the program.
void shutdown();

} // namespace sdl_window
