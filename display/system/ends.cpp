#include "system/ends.h"

#include "system/os.h"
#include "system/terminal.h"
#include "system/test_seams.h"

#include "system/lasting.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

struct EndState {
    std::array<ExitHook, 8> hooks{};
    std::size_t hookCount = 0;
    bool ending = false;
    OutputHooks output;
    void (*reportScreen)(std::string_view report) = nullptr;
    test_seams::EndSeam seam = nullptr;
};
static_assert(lastsFromLoad<EndState>, "the signal handlers reset the colours through it");
EndState& ends() {
    return lasting<EndState>();
}

void flushOutput() {
    if (ends().output.flush != nullptr) {
        ends().output.flush();
    }
}

// Runs the exit hooks once and leaves the console as it was found; returns
// the exit code the hooks leave.
int finish(int exitCode) {
    if (!ends().ending) {
        ends().ending = true;
        flushOutput();
        for (std::size_t i = ends().hookCount; i > 0; --i) {
            exitCode = ends().hooks[i - 1](exitCode);
        }
        if (ends().output.resetColour != nullptr) {
            ends().output.resetColour();
        }
    }
    terminal::restore();
    return exitCode;
}

void writeError(std::string_view text) {
    flushOutput();
    (void)os::writeAll(2, text.data(), text.size());
}

} // namespace

void addExitHook(ExitHook hook) {
    const auto added = ends().hooks.begin() + static_cast<std::ptrdiff_t>(ends().hookCount);
    if (std::find(ends().hooks.begin(), added, hook) != added) {
        return; // added before: it keeps its place
    }
    if (ends().hookCount == ends().hooks.size()) {
        // A hook dropped would leave its part untidied at the end: a ninth is
        // a fault of the program's, told at once.
        writeError("organclock: more than " + std::to_string(ends().hooks.size()) +
                   " exit hooks\n");
        terminal::restore();
        std::abort();
    }
    ends().hooks[ends().hookCount++] = hook;
}

void setOutputHooks(const OutputHooks& hooks) {
    ends().output = hooks;
}

void setReportScreen(void (*show)(std::string_view report)) {
    ends().reportScreen = show;
}

void errorLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    writeError(line);
}

void endProgram(int exitCode) {
    if (ends().seam != nullptr) {
        ends().seam(exitCode);
    }
    std::_Exit(finish(exitCode));
}

void reportRuntimeError(RuntimeError error, std::string_view detail) {
    std::string report = "Runtime error " + std::to_string(static_cast<int>(error)) + "\n";
    if (!detail.empty()) {
        report.append(detail);
        report += '\n';
    }
    writeError(report);
    if (ends().reportScreen != nullptr) {
        ends().reportScreen(report);
    }
}

void runtimeError(RuntimeError error, std::string_view detail) {
    const int exitCode = static_cast<int>(error);
    reportRuntimeError(error, detail);
    if (ends().seam != nullptr) {
        ends().seam(exitCode);
    }
    // An error while the program ends (in an exit hook) leaves the end there:
    // the hooks have run, the terminal is put back.
    finish(exitCode);
    std::_Exit(exitCode);
}

void interruptProgram(int signalNumber) {
    if (ends().seam != nullptr) {
        ends().seam(128 + signalNumber);
    }
    finish(128 + signalNumber);
    std::_Exit(128 + signalNumber);
}

namespace ends_detail {

void resetColourNow() {
    if (ends().output.resetColourNow != nullptr) {
        ends().output.resetColourNow();
    }
}

} // namespace ends_detail

namespace test_seams {

void setEndSeam(EndSeam seam) {
    ends().seam = seam;
}

} // namespace test_seams
