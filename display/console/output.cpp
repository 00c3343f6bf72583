// The console's output: text and colours on standard output (colours as ANSI
// codes, only on a terminal and only without NO_COLOR), or on the text screen.
#include "console/console.h"

#include "console/hooks.h"
#include "screen/text_screen.h"
#include "system/os.h"
#include "text/decimal.h"

#include "system/lasting.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct OutputState {
    std::string buffer;  // for standard output
    int colourMode = -1; // -1 not decided yet, 0 off, 1 on
    bool closed = false; // standard output can no longer be written
    bool hooked = false; // the ends know of this output
    // Coloured text was written since the last colour reset. The signal
    // handlers read it (resetColourNow), once the ends know of this output:
    // this state is made by then.
    volatile sig_atomic_t colourWritten = 0;
};
OutputState& output() {
    return lasting<OutputState>();
}
constexpr char resetColourCode[] = "\x1b[0m";

bool colourEnabled() {
    if (output().colourMode < 0) {
        output().colourMode = (::isatty(1) && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    }
    return output().colourMode == 1;
}

// Writes the colour reset after coloured text, and whatever is pending.
void resetColour() {
    if (output().colourWritten) {
        output().buffer += resetColourCode;
        output().colourWritten = 0;
    }
    flushConsole();
}

// The colour reset at once, after coloured text; safe in a signal handler
// (what is pending stays unwritten).
void resetColourNow() {
    if (output().colourWritten) {
        (void)os::writeAll(1, resetColourCode, sizeof resetColourCode - 1);
    }
}

// The ends write what is pending and reset the colours: told once, before
// anything is written.
void hookEnds() {
    if (!output().hooked) {
        output().hooked = true;
        setOutputHooks({flushConsole, resetColour, resetColourNow});
    }
}

} // namespace

void writeText(std::string_view text) {
    if (TextScreen* screen = console_hooks::current().textScreen) {
        screen->write(text);
        return;
    }
    hookEnds();
    output().buffer.append(text);
    if (output().buffer.size() > 8192) {
        flushConsole();
    }
}

void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
}

void writeInt(long value, int width) {
    std::string text;
    appendInt(text, value, width);
    writeText(text);
}

void textColor(int colour) {
    if (TextScreen* screen = console_hooks::current().textScreen) {
        screen->setColour(colour);
        return;
    }
    static constexpr int sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    if (!colourEnabled()) {
        return;
    }
    hookEnds();
    output().buffer += "\x1b[";
    output().buffer += std::to_string(sgr[colour & 15]);
    output().buffer += 'm';
    output().colourWritten = 1;
}

void flushConsole() {
    if (output().buffer.empty()) {
        return;
    }
    const std::string text = std::move(output().buffer);
    output().buffer.clear();
    if (output().closed) {
        return;
    }
    const Outcome written = os::writeAll(1, text.data(), text.size());
    if (written.ok()) {
        return;
    }
    // A closed pipe ends the output quietly, and the run goes on; any other
    // failure loses what the user was to see, and ends the run.
    output().closed = true;
    if (written.error() != EPIPE) {
        runtimeError(RuntimeError::outputFailed,
                     "standard output cannot be written: " + written.text());
    }
}
