// The screen's driver: what is shown (the text screen or the graphics screen),
// where (a window, PNG snapshots, a page's canvas), and where keys come from
// meanwhile, in either of the two ways a program runs (program/program.h):
// a presenter for each chart, or the whole run on one presenter (--window).
// Where ORGANCLOCK_SNAPSHOTS names a folder the presenter is the snapshots.
#pragma once

#include "present/key_hint.h"
#include "present/platform.h"

#include <string_view>

// Starts the driver for the program `name`; `wholeRun` for --window. Where
// the whole run is in a window and none can be opened, the program ends at
// once with exit code 1 and a line saying why.
void startPresenting(std::string_view name, bool wholeRun, const PresentPlatform& platform);
