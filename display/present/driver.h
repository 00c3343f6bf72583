// The screen's driver: what is shown (the text screen or the graphics screen),
// where (a window, PNG snapshots, a page's canvas), and where keys come from
// meanwhile.
//
// A program runs in one of two ways. Without --window the dialogue is on the
// terminal (or standard input and output) and each chart opens a presenter of
// its own. With --window the whole run is on one presenter: the text screen
// for the dialogue, the graphics screen for the charts, all input from the
// presenter. With ORGANCLOCK_SNAPSHOTS naming a folder the presenter is the
// snapshots in either way: the screen is written there as numbered PNG
// pictures, and with --window the keys come from standard input.
#pragma once

#include "present/key_hint.h"
#include "present/platform.h"

#include <string_view>

// Starts the driver for the program `name`; `wholeRun` for --window. Where
// the whole run is in a window and none can be opened, the program ends at
// once with exit code 1 and a line saying why.
void startPresenting(std::string_view name, bool wholeRun, const PresentPlatform& platform);

// Saves the picture shown (F12): as the platform keeps pictures, named after
// the program and the local time; its message goes to the title.
void saveShownPicture();
