// The program's start, before anything else is done: standard input, output
// and error are open (on /dev/null where they were closed, so that nothing
// opened later takes their numbers), the signals are in a known state and the
// terminal's state is saved.
#pragma once

void startSystem();
