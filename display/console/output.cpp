// The console's output: text and colours on standard output (colours as ANSI
// codes, only on a terminal and only without NO_COLOR), or on the text screen.
#include "console/console.h"

#include "console/hooks.h"
#include "console/private/output.h"
#include "screen/text_screen.h"
#include "system/os.h"
#include "system/signals.h"
#include "system/terminal.h"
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
    // A stop reset the terminal's colour (resetColourNow): the next text
    // written out sets the colour it had again first.
    volatile sig_atomic_t colourReset = 0;
    int colourCode = 0;        // the colour's code after the text written so far; 0 none
    int writtenColourCode = 0; // the same after the text written out so far
    // The line being written: its text since the last line end, colour codes
    // included, and the colour code at its start; a longer line is not kept.
    std::string openLine;
    int openLineColourCode = 0;
    bool openLineKept = true;
    unsigned writtenAtContinuation = 0; // signals::continuations() when text last went out
};
OutputState& output() {
    return lasting<OutputState>();
}
constexpr char resetColourCode[] = "\x1b[0m";
constexpr std::size_t openLineLimit = 1024;

std::string colourCodeText(int code) {
    return "\x1b[" + std::to_string(code) + "m";
}

void startOpenLine() {
    output().openLine.clear();
    output().openLineKept = true;
    output().openLineColourCode = output().colourCode;
}

// Keeps the line being written up to date with text that goes out after it.
void followOpenLine(std::string_view text) {
    if (const std::size_t end = text.rfind('\n'); end != std::string_view::npos) {
        startOpenLine();
        text.remove_prefix(end + 1);
    }
    if (output().openLine.size() + text.size() > openLineLimit) {
        output().openLineKept = false;
    } else {
        output().openLine.append(text);
    }
}

bool colourEnabled() {
    if (output().colourMode < 0) {
        output().colourMode = (::isatty(1) && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    }
    return output().colourMode == 1;
}

// Writes the colour reset after coloured text, and whatever is pending.
void resetColour() {
    if (output().colourWritten) {
        if (output().colourReset && output().buffer.empty()) {
            output().colourReset = 0; // a stop reset it, and nothing came after
        } else {
            output().buffer += resetColourCode;
        }
        output().colourWritten = 0;
    }
    flushConsole();
}

// The colour reset at once, after coloured text; safe in a signal handler
// (what is pending stays unwritten).
void resetColourNow() {
    if (output().colourWritten) {
        (void)os::writeAll(1, resetColourCode, sizeof resetColourCode - 1);
        output().colourReset = 1;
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
    followOpenLine(text);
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
    output().colourCode = sgr[colour & 15];
    const std::string code = colourCodeText(output().colourCode);
    followOpenLine(code);
    output().buffer += code;
    output().colourWritten = 1;
}

void flushConsole() {
    if (output().buffer.empty()) {
        return;
    }
    std::string text = std::move(output().buffer);
    output().buffer.clear();
    if (output().colourReset) {
        output().colourReset = 0;
        if (output().writtenColourCode != 0) {
            text.insert(0, colourCodeText(output().writtenColourCode));
        }
    }
    output().writtenColourCode = output().colourCode;
    output().writtenAtContinuation = signals::continuations();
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

namespace output_detail {

void showOpenLineAfterStop() {
    OutputState& out = output();
    if (out.writtenAtContinuation == signals::continuations() || out.closed ||
        !out.buffer.empty() || ::isatty(1) == 0 || !terminal::inFront(1)) {
        return; // nothing since, or in the background: once brought back
    }
    out.writtenAtContinuation = signals::continuations();
    if (!out.openLineKept || out.openLine.empty()) {
        return;
    }
    std::string text = out.colourWritten ? colourCodeText(out.openLineColourCode) : std::string();
    text += out.openLine;
    (void)os::writeAll(1, text.data(), text.size()); // a failure is met by the next output
    out.colourReset = 0;
}

void lineEndEchoed() {
    if (output().buffer.empty()) {
        startOpenLine();
    }
}

} // namespace output_detail
