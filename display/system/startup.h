// The program's start, before anything else is done: standard input, output
// and error are open (on /dev/null where they were closed, so that nothing
// opened later takes their numbers) and the signals are in a known state.
// The terminal's state is saved when it is first looked at, before anything
// changes it (system/terminal.h).
#pragma once

void startSystem();
