// The console's output: text and colours on standard output (colours as ANSI
// codes, only on a terminal and only without NO_COLOR), or on the text screen.
#include "console.h"

#include "private/console_hooks.h"
#include "private/output_sink.h"
#include "text_screen.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Text gathers in buffer only while screen is null; with a text screen set, writeText and
// textColor go straight to it. The screen is borrowed and never deleted here.
struct OutputState {
    std::string buffer;  // for standard output
    int colourMode = -1; // -1 not decided yet, 0 off, 1 on
    TextScreen* screen = nullptr;
};
OutputState output;
// Set as soon as a colour code enters the buffer, even before it is flushed, and cleared by
// resetColour.
volatile sig_atomic_t colourWritten = 0;

bool colourEnabled() {
    if (output.colourMode < 0) {
        output.colourMode = (::isatty(1) && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    }
    return output.colourMode == 1;
}

} // namespace

void writeText(std::string_view text) {
    if (output.screen != nullptr) {
        output.screen->write(text);
        return;
    }
    output.buffer.append(text);
    // Short writes are gathered into one system call; text below this size stays unseen until
    // something calls flushConsole.
    if (output.buffer.size() > 8192) {
        flushConsole();
    }
}

void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
}

// Pads on the left and never cuts: -5 at width 4 gives two blanks and "-5", while 12345 at width 3
// keeps all five digits.
void appendInt(std::string& text, long value, int width) {
    std::array<char, 24> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ec;
    std::size_t length = static_cast<std::size_t>(end - digits.data());
    if (width > 0 && length < static_cast<std::size_t>(width)) {
        text.append(static_cast<std::size_t>(width) - length, ' ');
    }
    text.append(digits.data(), length);
}

void writeInt(long value, int width) {
    std::string text;
    appendInt(text, value, width);
    writeText(text);
}

void textColor(int colour) {
    if (output.screen != nullptr) {
        output.screen->setColour(colour);
        return;
    }
    // Palette numbers and ANSI codes order red and blue differently, hence the table: 1 (blue)
    // gives 34 and 4 (red) gives 31. Numbers from 8 up use the bright codes from 90.
    static constexpr int sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    if (!colourEnabled()) {
        return;
    }
    output.buffer += "\x1b[";
    output.buffer += std::to_string(sgr[colour & 15]);
    output.buffer += 'm';
    colourWritten = 1;
}

void flushConsole() {
    output_sink::writeAll(1, output.buffer.data(), output.buffer.size());
    output.buffer.clear();
}

namespace output_sink {

// A write may take only part of the data, so the loop moves on by what was accepted. An
// interrupted call is repeated; after another error the rest is dropped.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return; // a closed console is not worth an error of its own
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The reset code goes behind any text still buffered, so that text keeps its colour. A second call
// adds no code but still flushes.
void resetColour() {
    if (colourWritten) {
        output.buffer += resetColourCode;
        colourWritten = 0;
    }
    flushConsole();
}

bool colourWasWritten() {
    return colourWritten != 0;
}

} // namespace output_sink

namespace console_hooks {

// Flushing first sends text written before the switch to standard output, ahead of anything that
// follows on the new screen.
void setTextScreen(TextScreen* screen) {
    flushConsole();
    output.screen = screen;
}

TextScreen* textScreen() {
    return output.screen;
}

} // namespace console_hooks
