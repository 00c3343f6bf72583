// The terminal on standard input: its state is saved before anything changes
// it, and every end of the program puts it back.
#pragma once

namespace terminal {

// Looks at standard input and saves the terminal's state; called once at the
// start, and again harmlessly.
bool inputIsTerminal();
// Keys mode: non-canonical, no echo, signals on. Off restores the terminal as
// it was found. Does nothing when standard input is no terminal.
void setKeyMode(bool on);
bool keyModeOn();
// Puts the terminal back as it was found, for good; safe in a signal handler.
void restore();
// For a stop (Ctrl-Z): the terminal as it was found, then keys mode again
// after the stop if it was on. Both safe in a signal handler.
void suspend();
void resume();

} // namespace terminal
