// The terminal on standard input: its state is saved before anything changes
// it, and every end of the program puts back what the program changed. Its
// modes are set only while the program is in the terminal's foreground, and
// never stop the program (SIGTTOU): in the background they are left to the
// job in front, and keys mode comes when the program is brought back.
#pragma once

#include <csignal>

namespace terminal {

// Looks at standard input and saves the terminal's state; called once at the
// start, and again harmlessly.
bool inputIsTerminal();
// Keys mode: non-canonical, no echo, signals on. Off restores the terminal as
// it was found. Does nothing when standard input is no terminal.
void setKeyMode(bool on);
bool keyModeOn();
// Puts the terminal back as it was found, for good, where the program changed
// it; safe in a signal handler.
void restore();
// For a stop (Ctrl-Z, SIGTTIN, SIGTTOU): the terminal as it was found, then
// keys mode again after the stop if it was on, once the program is in the
// foreground. Both safe in a signal handler.
void suspend();
void resume();

// Whether the program is in the front of the terminal on descriptor `fd`:
// its process group is the terminal's foreground one. Safe in a signal
// handler.
bool inFront(int fd);
// While one lives, SIGTTOU is held: a write to the terminal or a change of
// its modes made from its background never stops the program (the kernel lets
// them through). Safe in a signal handler.
class StopsOnOutputHeld {
  public:
    StopsOnOutputHeld();
    ~StopsOnOutputHeld();
    StopsOnOutputHeld(const StopsOnOutputHeld&) = delete;
    StopsOnOutputHeld& operator=(const StopsOnOutputHeld&) = delete;

  private:
    sigset_t before_;
};

} // namespace terminal
