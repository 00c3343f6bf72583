// With --window, the whole run on one presenter (whole_run.cpp).
#pragma once

struct Surface;

namespace driver_detail {

// Opens the whole run's presenter, on the text screen, with keys from it; where
// none can be had the program ends with exit code 1 and a line saying why.
void startWholeRun();
// The charts' graphics screen shown, typed lines no longer echoed.
void showGraphics(Surface& graphics);
// Back to the text screen.
void showText();
// The text cursor where a line read waits for keys on the text screen, or none.
void showCursor();

} // namespace driver_detail
