// The ends of the program: a normal end, a run-time error, an interrupt. Each
// runs the exit hooks and leaves the terminal as it was found.
#include "console.h"

#include "private/console_hooks.h"
#include "private/output_sink.h"
#include "private/terminal.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

struct EndState {
    std::array<ExitHook, 8> hooks{};
    std::size_t hookCount = 0;
    bool ending = false;
    void (*errorScreen)(std::string_view report) = nullptr;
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

extern "C" void onSignal(int signalNumber) {
    if (output_sink::colourWasWritten()) {
        output_sink::writeAll(1, output_sink::resetColourCode,
                              std::strlen(output_sink::resetColourCode));
    }
    terminal::restore();
    ::_exit(128 + signalNumber);
}

struct SignalSetup {
    SignalSetup() {
        std::signal(SIGPIPE, SIG_IGN);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            ::sigaction(sig, &action, nullptr);
        }
    }
} signalSetup;

} // namespace

void addExitHook(ExitHook hook) {
    if (ends.hookCount < ends.hooks.size()) {
        ends.hooks[ends.hookCount++] = hook;
    }
}

void endProgram(int exitCode) {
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
    if (ends.ending) {
        // an error while the program ends: its report, then the end goes on
        reportRuntimeError(errorNumber, detail);
        terminal::restore();
        std::_Exit(errorNumber);
    }
    reportRuntimeError(errorNumber, detail);
    finish(errorNumber);
    std::_Exit(errorNumber);
}

void interruptProgram(int signalNumber) {
    finish(128 + signalNumber);
    std::_Exit(128 + signalNumber);
}

namespace console_hooks {

void setErrorScreen(void (*show)(std::string_view report)) {
    ends.errorScreen = show;
}

} // namespace console_hooks
