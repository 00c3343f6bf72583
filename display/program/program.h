// The start of a program, and what its screen says while it waits for keys.
//
// A program runs in one of two ways. Without options, the dialogue is on the
// terminal (or standard input and output) and each chart opens a window of
// its own. With --window the whole run is in one window: the text screen for
// the dialogue, the graphics screen for the charts, all input from the window.
// With ORGANCLOCK_SNAPSHOTS naming a folder no window is opened in either way:
// the screen is written there as numbered PNG pictures, and with --window the
// keys come from standard input.
#pragma once

#include "present/key_hint.h" // setKeyHint

#include <string_view>

// Call first: the program's name (window title, saved pictures) and its
// command line (program/command_line.h: --help, --version and an unknown
// argument end the program at once). Where --window is given and no window
// can be opened, the program ends at once with exit code 1 and a line saying
// why.
void startProgram(std::string_view name, int argc, char** argv);
