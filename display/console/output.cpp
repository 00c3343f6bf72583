// The console's output: text and colours on standard output (colours as ANSI
// codes, only on a terminal and only without NO_COLOR), or on the text screen.
#include "console/console.h"

#include "console/console_hooks.h"
#include "console/private/output_sink.h"
#include "screen/text_screen.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

struct OutputState {
    std::string buffer;  // for standard output
    int colourMode = -1; // -1 not decided yet, 0 off, 1 on
    TextScreen* screen = nullptr;
    bool closed = false; // standard output can no longer be written
};
OutputState output;
volatile sig_atomic_t colourWritten = 0;
constexpr char resetColourCode[] = "\x1b[0m";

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
    if (output.buffer.size() > 8192) {
        flushConsole();
    }
}

void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
}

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
    if (output.buffer.empty()) {
        return;
    }
    const std::string text = std::move(output.buffer);
    output.buffer.clear();
    if (output.closed) {
        return;
    }
    const output_sink::WriteResult result = output_sink::writeAll(1, text.data(), text.size());
    if (result.ok) {
        return;
    }
    // A closed pipe ends the output quietly, and the run goes on; any other
    // failure loses what the user was to see, and ends the run.
    output.closed = true;
    if (result.error != EPIPE) {
        runtimeError(101, std::string("standard output cannot be written: ") +
                              std::strerror(result.error));
    }
}

namespace output_sink {

WriteResult writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // left non-blocking by whoever opened it: wait until it takes more
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            return {false, errno};
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {true, 0};
}

void resetColour() {
    if (colourWritten) {
        output.buffer += resetColourCode;
        colourWritten = 0;
    }
    flushConsole();
}

void resetColourNow() {
    if (colourWritten) {
        writeAll(1, resetColourCode, sizeof resetColourCode - 1);
    }
}

} // namespace output_sink

namespace console_hooks {

void setTextScreen(TextScreen* screen) {
    flushConsole();
    output.screen = screen;
}

TextScreen* textScreen() {
    return output.screen;
}

} // namespace console_hooks
