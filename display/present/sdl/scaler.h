// The screen's pixels scaled by a whole factor into a 32-bit window surface.
#pragma once

#include "screen/surface.h"

#include <cstdint>

// The part `rect` of `surface`, each pixel `scale` x `scale`, into 32-bit
// pixels whose (0, 0) is at `origin`, rows `pitch` bytes apart, in the
// colours `colours` (by palette number); the cursor (an empty rectangle: none)
// is drawn over it in `cursorColour`.
void drawScaled(const Surface& surface, const ScreenRect& rect, uint8_t* origin, int pitch,
                int scale, const ScreenRect& cursor, uint8_t cursorColour,
                const uint32_t (&colours)[16]);
