#include "system/private/signals.h"
#include "system/signals.h"

#include "system/ends.h"
#include "system/terminal.h"

#include "system/lasting.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

using Cleanup = void (*)();
struct SignalState {
    volatile Cleanup cleanup = nullptr;  // run first by a signal that ends the program
    volatile sig_atomic_t continued = 0; // how many times SIGCONT came
};
static_assert(lastsFromLoad<SignalState>, "the signal handlers read it");
SignalState& signalState() {
    return lasting<SignalState>();
}

// The program's handler for a signal; interrupted system calls go on, but
// for a stop by a read of the terminal from its background (SIGTTIN): that
// read fails with EINTR once the program is continued, so that the console
// asks its question again before it reads (console/input_source.cpp).
void setHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = signalNumber == SIGTTIN ? 0 : SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

// Takes the signal's default action now, from inside its handler; returns
// where that action lets the program go on (a stop, once continued).
void takeDefaultAction(int signalNumber) {
    ::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::sigprocmask(SIG_BLOCK, &only, nullptr);
}

// The terminal is put back, then the program dies of the signal as it would
// have without a handler, so that whoever started it sees that. Its last
// writes to a terminal it is in the background of never stop it (SIGTTOU,
// under `stty tostop`).
extern "C" void onSignal(int signalNumber) {
    const terminal::StopsOnOutputHeld held;
    if (const Cleanup cleanup = signalState().cleanup) {
        cleanup();
    }
    ends_detail::resetColourNow();
    terminal::restore();
    takeDefaultAction(signalNumber);
    ::_exit(128 + signalNumber);
}

// The colour reset, so that the shell's text while the program is stopped is
// not in the colour of the program's last text; only from the front of the
// terminal, and never stopped there (SIGTTOU). The console sets its colour
// again with its next text.
void resetColourForStop() {
    if (!terminal::inFront(1)) {
        return;
    }
    const terminal::StopsOnOutputHeld held;
    ends_detail::resetColourNow();
}

// Ctrl-Z, and a read or a change of the terminal's modes from its background
// (SIGTTIN, SIGTTOU): the terminal as it was found while the program is
// stopped, keys mode again when it continues in the foreground.
extern "C" void onStop(int signalNumber) {
    const int savedErrno = errno;
    terminal::suspend();
    resetColourForStop();
    takeDefaultAction(signalNumber);                       // stops here until continued
    signalState().continued = signalState().continued + 1; // where SIGCONT has no handler
    setHandler(signalNumber, onStop);
    terminal::resume();
    errno = savedErrno;
}

extern "C" void onContinue(int) {
    const int savedErrno = errno;
    signalState().continued = signalState().continued + 1;
    terminal::resume();
    errno = savedErrno;
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    if (action.sa_handler == SIG_IGN) {
        return; // ignored when the program started: stays ignored
    }
    setHandler(signalNumber, handler);
}

} // namespace

namespace signals {

void install() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGCHLD, SIG_DFL); // the printer waits for its lp
    for (int sig : endingSignals) {
        handle(sig, onSignal);
    }
    for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        handle(sig, onStop);
    }
    handle(SIGCONT, onContinue);
}

void setCleanup(void (*cleanup)()) {
    signalState().cleanup = cleanup;
}

unsigned continuations() {
    return static_cast<unsigned>(signalState().continued);
}

EndingSignalsHeld::EndingSignalsHeld() : before_() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : endingSignals) {
        sigaddset(&ending, sig);
    }
    ::sigprocmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace signals
