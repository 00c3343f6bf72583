// What the graphics operations need of the presenters' driver.
#pragma once

#include "screen/surface.h"

namespace presenters {

// Shows the graphics surface: false where graphics cannot be entered.
bool enterGraphics(Surface& graphics);
// Back to the text screen (the whole run in the window) or to the terminal.
void leaveGraphics();
// The graphics surface was drawn on.
void graphicsChanged();
// One line on standard error: why graphics could not be entered, and how to
// have the pictures without a display.
void reportNoGraphics();

} // namespace presenters
