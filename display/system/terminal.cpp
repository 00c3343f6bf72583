#include "system/terminal.h"

#include <termios.h>
#include <unistd.h>

namespace {

struct TerminalState {
    int decided = -1; // -1 not looked at yet, 0 no terminal, 1 terminal
    termios saved{};
    termios keys{};
    bool savedOk = false;
    volatile bool keyMode = false;
};
TerminalState state;

void decide() {
    if (state.decided >= 0) {
        return;
    }
    state.decided = ::isatty(0) ? 1 : 0;
    state.savedOk = state.decided == 1 && ::tcgetattr(0, &state.saved) == 0;
    state.keys = state.saved;
    state.keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    state.keys.c_lflag |= ISIG;
    state.keys.c_cc[VMIN] = 1;
    state.keys.c_cc[VTIME] = 0;
}

// Only the terminal's foreground process group may set its modes; a program
// continued in the background leaves them alone.
bool inForeground() {
    return ::tcgetpgrp(0) == ::getpgrp();
}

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
    ::tcsetattr(0, TCSANOW, on ? &state.keys : &state.saved);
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

void suspend() {
    if (state.savedOk && state.keyMode) {
        ::tcsetattr(0, TCSANOW, &state.saved);
    }
}

void resume() {
    if (state.savedOk && state.keyMode && inForeground()) {
        ::tcsetattr(0, TCSANOW, &state.keys);
    }
}

} // namespace terminal
