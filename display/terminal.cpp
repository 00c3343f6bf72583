/*
 * Switches the terminal on standard input between the modes it was found in and keys mode, where
 * bytes arrive one at a time and without echo. A static object saves the found modes during
 * start-up, and both the switch and the restore work from that copy: if it could not be taken,
 * they change nothing.
 */
#include "private/terminal.h"

#include <termios.h>
#include <unistd.h>

namespace {

struct TerminalState {
    int decided = -1; // -1 not looked at yet, 0 no terminal, 1 terminal
    termios saved{};
    bool savedOk = false;
    bool keyMode = false;
};
TerminalState state;

void decide() {
    if (state.decided < 0) {
        state.decided = ::isatty(0) ? 1 : 0;
        state.savedOk = state.decided == 1 && ::tcgetattr(0, &state.saved) == 0;
    }
}

// The terminal's state is saved when the program starts, before anything
// changes it.
struct SaveAtStart {
    SaveAtStart() { decide(); }
} saveAtStart;

} // namespace

namespace terminal {

bool inputIsTerminal() {
    decide();
    return state.decided == 1;
}

void setKeyMode(bool on) {
    if (!inputIsTerminal() || !state.savedOk || state.keyMode == on) {
        return;
    }
    if (on) {
        // Starts from the saved modes, so whatever is not changed here stays as it was found.
        termios raw = state.saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_lflag |= ISIG;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(0, TCSANOW, &raw);
    } else {
        ::tcsetattr(0, TCSANOW, &state.saved);
    }
    state.keyMode = on;
}

bool keyModeOn() {
    return state.keyMode;
}

void restore() {
    if (state.savedOk) {
        ::tcsetattr(0, TCSANOW, &state.saved);
        state.keyMode = false;
    }
}

} // namespace terminal
