#include "console/input_source.h"
#include "console/private/input_source.h"

#include "console/console.h"
#include "console/hooks.h"
#include "console/private/output.h"
#include "system/os.h"
#include "system/terminal.h"

#include "system/lasting.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

struct InputState {
    std::string bytes;         // read from standard input, not yet taken
    std::size_t pos = 0;       // first byte not yet taken
    bool ended = false;        // standard input has reached its end
    int readError = 0;         // why standard input could not be read (errno), where it could not
    bool skipLineFeed = false; // a CR ended the last line or key: a following LF belongs to it
    void (*idleTask)() = nullptr;
    std::size_t untaken() const { return bytes.size() - pos; }
};
InputState& in() {
    return lasting<InputState>();
}

// On a terminal an ESC waits this long for the rest of a key's sequence, and
// each further byte of the sequence as long again.
constexpr int terminalEscWaitMs = 30;

// How long a key's sequence waits for its next byte: forever where standard
// input is no terminal.
int sequenceWaitMs() {
    return terminal::inputIsTerminal() ? terminalEscWaitMs : -1;
}

// Standard input is the terminal, and it gives whole lines (its echo and line
// editing on), not a key at a time.
bool linesFromTerminal() {
    return terminal::inputIsTerminal() && !terminal::keyModeOn();
}

void compact() {
    if (in().pos > 4096 && in().pos * 2 > in().bytes.size()) {
        in().bytes.erase(0, in().pos);
        in().pos = 0;
    }
}

// Reads once from standard input; false at its end.
bool readOnce() {
    if (in().ended) {
        return false;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = os::calls.read(0, chunk.data(), chunk.size());
    if (n > 0) {
        compact();
        in().bytes.append(chunk.data(), static_cast<std::size_t>(n));
        if (linesFromTerminal() &&
            std::string_view(chunk.data(), static_cast<std::size_t>(n)).find('\n') !=
                std::string_view::npos) {
            output_detail::lineEndEchoed(); // the terminal's echo ended the question's line
        }
        return true;
    }
    // Nothing read: nothing there yet, or a signal came (a read from the
    // terminal's background stops the program, and after fg the wait starts
    // again: the question is asked again there).
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return true;
    }
    if (n < 0) {
        in().readError = errno;
    }
    in().ended = true;
    return false;
}

// Waits until standard input is readable; at most timeoutMs when that is not
// negative. False on a timeout.
bool waitReadable(int timeoutMs) {
    if (in().idleTask != nullptr && timeoutMs < 0) {
        // Work saved for a wait on the user: done only when no input is there yet.
        pollfd ready{0, POLLIN, 0};
        if (os::calls.poll(&ready, 1, 0) == 0) {
            auto task = in().idleTask;
            in().idleTask = nullptr;
            task();
        }
    }
    if (void (*wait)() = console_hooks::current().waitForInput; timeoutMs < 0 && wait != nullptr) {
        wait();
        return true;
    }
    // A line typed at the terminal: after Ctrl-Z and fg its question is
    // asked again, below what the shell wrote meanwhile.
    const bool terminalLine = timeoutMs < 0 && linesFromTerminal();
    pollfd fd{0, POLLIN, 0};
    for (;;) {
        if (terminalLine) {
            output_detail::showOpenLineAfterStop();
        }
        const int ready = os::calls.poll(&fd, 1, timeoutMs);
        if (ready != -1 || errno != EINTR) {
            return ready != 0;
        }
    }
}

// Makes sure at least `count` untaken bytes are there. Blocks when timeoutMs
// is negative. False at the end of input or on a timeout.
bool ensureBytes(std::size_t count, int timeoutMs) {
    while (in().untaken() < count) {
        if (in().ended || !waitReadable(timeoutMs) || !readOnce()) {
            return false;
        }
    }
    return true;
}

// Drops the LF of a CR LF pair whose CR was taken already. Blocks for the
// next byte only when `block` is true.
void dropPairedLineFeed(bool block) {
    if (!in().skipLineFeed) {
        return;
    }
    if (in().untaken() == 0 && !(block && ensureBytes(1, -1))) {
        return;
    }
    in().skipLineFeed = false;
    if (in().bytes[in().pos] == '\n') {
        ++in().pos;
    }
}

// Decodes the key at the first untaken byte, which must be there already,
// without taking it. Where the key may go on, waits `waitMs` (forever when
// negative) for each further byte; past that the bytes are taken as they are.
DecodedKey decodeNext(int waitMs, KeyBytes form) {
    for (;;) {
        const std::string_view rest = std::string_view(in().bytes).substr(in().pos);
        const DecodedKey decoded = decodeKey(rest, in().ended, form);
        if (decoded.length > 0) {
            return decoded;
        }
        if (!ensureBytes(rest.size() + 1, waitMs)) {
            return decodeKey(std::string_view(in().bytes).substr(in().pos), true, form);
        }
    }
}

void take(const DecodedKey& decoded) {
    in().pos += decoded.length;
    in().skipLineFeed = decoded.carriageReturn;
}

} // namespace

namespace input_source {

bool startLine() {
    dropPairedLineFeed(true);
    return ensureBytes(1, -1);
}

int peekLineByte() {
    for (;;) {
        if (!ensureBytes(1, -1)) {
            return -1;
        }
        const auto c = static_cast<unsigned char>(in().bytes[in().pos]);
        if (c == '\n' || c == '\r') {
            return -1;
        }
        if (c != keys::esc) {
            return c;
        }
        // A key's sequence typed into the line (an arrow, say) is dropped
        // from it, as the window drops such keys from a line; a lone ESC stays.
        const DecodedKey decoded = decodeNext(sequenceWaitMs(), KeyBytes::single);
        if (!decoded.sequence) {
            return c;
        }
        in().pos += decoded.length;
    }
}

void takeByte() {
    ++in().pos;
}

std::string_view lineBytes() {
    const int first = peekLineByte();
    if (first < 0) {
        return {};
    }
    const std::string_view rest = std::string_view(in().bytes).substr(in().pos);
    if (first == keys::esc) {
        return rest.substr(0, 1); // a lone ESC stays in the line
    }
    return rest.substr(0, rest.find_first_of("\n\r\x1b"));
}

void takeBytes(std::size_t count) {
    in().pos += count;
}

void takeLineEnd() {
    if (!ensureBytes(1, -1)) {
        return;
    }
    in().skipLineFeed = in().bytes[in().pos] == '\r';
    ++in().pos;
}

Key takeKey(KeyBytes form) {
    const bool temporary = linesFromTerminal();
    if (temporary) {
        terminal::setKeyMode(true);
    }
    for (;;) {
        dropPairedLineFeed(true);
        if (!ensureBytes(1, -1)) {
            if (temporary) {
                terminal::setKeyMode(false);
            }
            endOfInput();
        }
        const DecodedKey decoded = decodeNext(sequenceWaitMs(), form);
        take(decoded);
        if (!decoded.none) {
            if (temporary) {
                terminal::setKeyMode(false);
            }
            return decoded.key;
        }
    }
}

bool takeBufferedKey(Key& key) {
    for (;;) {
        dropPairedLineFeed(false);
        if (in().untaken() == 0) {
            return false;
        }
        const DecodedKey decoded = decodeNext(terminalEscWaitMs, KeyBytes::single);
        take(decoded);
        if (!decoded.none) {
            key = decoded.key;
            return true;
        }
    }
}

bool readAvailable() {
    pollfd fd{0, POLLIN, 0};
    while (!in().ended && os::calls.poll(&fd, 1, 0) > 0) {
        if (!readOnce()) {
            break;
        }
        if (terminal::inputIsTerminal()) {
            break; // one read takes what the terminal has now
        }
    }
    return !in().ended || in().untaken() > 0;
}

void whenIdle(void (*task)()) {
    in().idleTask = task;
}

void useBytes(std::string_view bytes) {
    in() = InputState{};
    in().bytes.assign(bytes);
    in().ended = true;
}

void endOfInput() {
    if (in().readError != 0) {
        runtimeError(RuntimeError::endOfInput, std::string("standard input cannot be read: ") +
                                                   std::strerror(in().readError));
    }
    runtimeError(RuntimeError::endOfInput, "end of input");
}

} // namespace input_source
