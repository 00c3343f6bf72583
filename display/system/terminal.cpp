#include "system/terminal.h"

#include "system/lasting.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

struct TerminalState {
    int decided = -1; // -1 not looked at yet, 0 no terminal, 1 terminal
    termios saved{};
    termios keys{};
    bool savedOk = false;
    volatile sig_atomic_t keyMode = false; // the program wants keys mode
    volatile sig_atomic_t applied = false; // the terminal is in keys mode, set by the program
};
static_assert(lastsFromLoad<TerminalState>, "the signal handlers put the terminal back");
TerminalState& state() {
    return lasting<TerminalState>();
}

void decide() {
    if (state().decided >= 0) {
        return;
    }
    state().decided = ::isatty(0) ? 1 : 0;
    state().savedOk = state().decided == 1 && ::tcgetattr(0, &state().saved) == 0;
    state().keys = state().saved;
    state().keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    state().keys.c_lflag |= ISIG;
    state().keys.c_cc[VMIN] = 1;
    state().keys.c_cc[VTIME] = 0;
}

// Sets the terminal's modes from its foreground only: a program in the
// background leaves them to the job in front, which may be the shell. Never
// stops the program: one put in the background between the look and the call
// would be stopped by SIGTTOU until brought back. Safe in a signal handler.
bool setModes(const termios& modes) {
    if (!terminal::inFront(0)) {
        return false;
    }
    const terminal::StopsOnOutputHeld held;
    return ::tcsetattr(0, TCSANOW, &modes) == 0;
}

// The terminal as the program wants it now, where it can be set.
void apply(bool keys) {
    if (state().applied != static_cast<sig_atomic_t>(keys) &&
        setModes(keys ? state().keys : state().saved)) {
        state().applied = keys;
    }
}

} // namespace

namespace terminal {

bool inputIsTerminal() {
    decide();
    return state().decided == 1;
}

void setKeyMode(bool on) {
    if (!inputIsTerminal() || !state().savedOk ||
        state().keyMode == static_cast<sig_atomic_t>(on)) {
        return;
    }
    state().keyMode = on;
    apply(on);
}

bool keyModeOn() {
    return state().keyMode != 0;
}

void restore() {
    state().keyMode = false;
    if (state().applied) {
        apply(false);
    }
}

void suspend() {
    if (state().applied) {
        apply(false);
    }
}

void resume() {
    if (state().keyMode && !state().applied) {
        apply(true);
    }
}

bool inFront(int fd) {
    return ::tcgetpgrp(fd) == ::getpgrp();
}

StopsOnOutputHeld::StopsOnOutputHeld() : before_() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &before_);
}

StopsOnOutputHeld::~StopsOnOutputHeld() {
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace terminal
