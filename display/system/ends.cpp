// The ends of the program: a normal end, a run-time error, an interrupt, a
// signal. Each runs what it can of the exit hooks and leaves the terminal as
// it was found; so does a stop (Ctrl-Z) until the program continues.
#include "console/console.h"

#include "console/console_hooks.h"
#include "console/private/output_sink.h"
#include "console/test_seams.h"
#include "system/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

struct EndState {
    std::array<ExitHook, 8> hooks{};
    std::size_t hookCount = 0;
    bool ending = false;
    void (*errorScreen)(std::string_view report) = nullptr;
    test_seams::EndSeam seam = nullptr;
};
EndState ends;

// Runs the exit hooks once and leaves the console as it was found; returns
// the exit code the hooks leave.
int finish(int exitCode) {
    if (!ends.ending) {
        ends.ending = true;
        flushConsole();
        for (std::size_t i = ends.hookCount; i > 0; --i) {
            exitCode = ends.hooks[i - 1](exitCode);
        }
        output_sink::resetColour();
    }
    terminal::restore();
    return exitCode;
}

// The program's handler for a signal; interrupted system calls go on.
void install(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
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
// have without a handler, so that whoever started it sees that.
extern "C" void onSignal(int signalNumber) {
    output_sink::resetColourNow();
    terminal::restore();
    takeDefaultAction(signalNumber);
    ::_exit(128 + signalNumber);
}

// Ctrl-Z: the terminal as it was found while the program is stopped, keys
// mode again when it continues.
extern "C" void onStop(int signalNumber) {
    const int savedErrno = errno;
    terminal::suspend();
    takeDefaultAction(signalNumber); // stops here until continued
    install(signalNumber, onStop);
    terminal::resume();
    errno = savedErrno;
}

extern "C" void onContinue(int) {
    const int savedErrno = errno;
    terminal::resume();
    errno = savedErrno;
}

// A library that ends the program with exit() still leaves the terminal as
// it was found.
extern "C" void restoreAtExit() {
    terminal::restore();
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    ::sigaction(signalNumber, nullptr, &action);
    if (action.sa_handler == SIG_IGN) {
        return; // ignored when the program started: stays ignored
    }
    install(signalNumber, handler);
}

// Before anything else: standard input, output and error are open (on
// /dev/null where they were closed, so that nothing opened later takes their
// numbers), signals are in a known state and the terminal's state is saved.
struct Startup {
    Startup() {
        for (int fd = 0; fd <= 2; ++fd) {
            if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
                const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
                if (opened >= 0 && opened != fd) {
                    ::dup2(opened, fd);
                    ::close(opened);
                }
            }
        }
        ::signal(SIGPIPE, SIG_IGN);
        ::signal(SIGCHLD, SIG_DFL); // the printer waits for its lp
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            handle(sig, onSignal);
        }
        handle(SIGTSTP, onStop);
        handle(SIGCONT, onContinue);
        terminal::inputIsTerminal();
        std::atexit(restoreAtExit);
    }
} startup;

} // namespace

void addExitHook(ExitHook hook) {
    const auto added = ends.hooks.begin() + static_cast<std::ptrdiff_t>(ends.hookCount);
    if (std::find(ends.hooks.begin(), added, hook) != added) {
        return; // added before: it keeps its place
    }
    if (ends.hookCount < ends.hooks.size()) {
        ends.hooks[ends.hookCount++] = hook;
    }
}

void endProgram(int exitCode) {
    if (ends.seam != nullptr) {
        ends.seam(exitCode);
    }
    std::_Exit(finish(exitCode));
}

void reportRuntimeError(int errorNumber, std::string_view detail) {
    flushConsole();
    std::string report = "Runtime error " + std::to_string(errorNumber) + "\n";
    if (!detail.empty()) {
        report.append(detail);
        report += '\n';
    }
    output_sink::writeAll(2, report.data(), report.size());
    if (ends.errorScreen != nullptr) {
        ends.errorScreen(report);
    }
}

void runtimeError(int errorNumber, std::string_view detail) {
    if (ends.seam != nullptr) {
        ends.seam(errorNumber);
    }
    reportRuntimeError(errorNumber, detail);
    // An error while the program ends (in an exit hook) leaves the end there:
    // the hooks have run, the terminal is put back.
    finish(errorNumber);
    std::_Exit(errorNumber);
}

void interruptProgram(int signalNumber) {
    if (ends.seam != nullptr) {
        ends.seam(128 + signalNumber);
    }
    finish(128 + signalNumber);
    std::_Exit(128 + signalNumber);
}

namespace test_seams {

void setEndSeam(EndSeam seam) {
    ends.seam = seam;
}

} // namespace test_seams

namespace console_hooks {

void setErrorScreen(void (*show)(std::string_view report)) {
    ends.errorScreen = show;
}

} // namespace console_hooks
