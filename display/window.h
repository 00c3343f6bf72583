// The window presenter: the graphics screen in an SDL window, scaled by the
// largest whole factor that fits, and the keys typed into the window.
//
// Drawing marks the picture changed; it is shown at most once a display frame
// while the program draws, and at once on refresh() (before every input wait),
// on expose and on resize. The window's own keys (Alt+Enter for fullscreen,
// F12 to save the picture) and its closing are handled with every look at the
// window's events.
#pragma once

#include "console.h"

#include <cstdint>
#include <string_view>

namespace window {

// Loads SDL and starts its video, once: a window opens fast after it. False,
// quietly, where no window can be had.
bool startVideo();
// Opens the window over the surface `pixels` (640x480 palette numbers).
// False, quietly, where no window can be had: no display, SDL's offscreen or
// dummy driver, or any failure of SDL.
bool open(std::string_view programName, const uint8_t* pixels);
// Closes the window; nothing when none is open. SDL's video stays started for
// the next window.
void close();
// Closes the window and SDL's video, at the end of the program.
void shutdown();
bool isOpen();
void setProgramName(std::string_view programName);

// The picture has changed: shown if a display frame has passed since the last
// showing. Cheap when not.
void markChanged();
// Handles the window's events and shows the picture if it has changed.
void refresh();

// Whether the window's keys are kept for takeKey or dropped.
void setCollectKeys(bool collect);
bool takeKey(console_detail::Key& key);

// Blocks, without using the processor, handling the window's events, until
// standard input is readable (or at its end) when `watchInput`, or until a key
// has been kept. True when standard input woke it.
bool wait(bool watchInput);

} // namespace window
