// The terminal on standard input: its state is saved before anything changes
// it, and every end of the program puts it back.
#pragma once

namespace terminal {

bool inputIsTerminal();
// Keys mode: non-canonical, no echo, signals on. Off restores the terminal as
// it was found. Does nothing when standard input is no terminal.
void setKeyMode(bool on);
bool keyModeOn();
// Puts the terminal back as it was found; safe in a signal handler.
void restore();

} // namespace terminal
