// The window presenter: a 640x480 surface in an SDL window, scaled by the
// largest whole factor that fits, and the keys typed into the window.
//
// Only what changed is shown: the shown surface's changed rectangle, at once
// on refresh() and wait(), and while the program draws without reading, at
// most once a display frame. The window's own keys (Alt+Enter for fullscreen,
// F12 to save the picture shown) and its closing are handled with every look
// at the window's events.
#pragma once

#include "screen/surface.h"
#include "text/keys.h"

#include <string_view>

namespace window {

// Loads SDL and starts its video, once: a window opens fast after it. False,
// quietly, where no window can be had.
bool startVideo();
// Why the last startVideo or open failed, for a message.
std::string_view failure();
// Opens the window showing `shown`. False where no window can be had: no
// display, SDL's offscreen or dummy driver, or any failure of SDL.
bool open(std::string_view title, Surface* shown);
// Shows another surface, whole, at the next refresh.
void show(Surface* shown);
// Closes the window; nothing when none is open. SDL's video stays started for
// the next window.
void close();
// Closes the window and SDL's video, at the end of the program.
void shutdown();
bool isOpen();
// The title, when no message of the window's own is in it.
void setTitle(std::string_view title);
// Base name of the pictures F12 saves.
void setPictureName(std::string_view name);

// The shown surface has changed while the program draws: shown if a display
// frame has passed since the first change not shown yet. Cheap when not.
void markChanged();
// Shows what changed.
void refresh();

// Whether the window's keys are kept for takeKey or dropped.
void setCollectKeys(bool collect);
bool takeKey(Key& key);

// Where the text cursor is: its rectangle and colour, false while none is
// shown. The window blinks it, about twice a second, over the picture.
using CursorSpot = bool (*)(ScreenRect& rect, uint8_t& colour);
void setCursor(CursorSpot spot);

// What closing the window (or Ctrl-C in it) does; by default the program ends
// as on Ctrl-C. An action that returns lets wait() return.
void setCloseAction(void (*action)());
// The window was asked to close (and the close action returned).
bool wasClosed();

// Blocks, without using the processor, handling the window's events, until
// standard input is readable (or at its end) when `watchInput`, until a key
// has been kept, or until the window was closed. True when standard input
// woke it.
bool wait(bool watchInput);

} // namespace window
