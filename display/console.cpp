#include "console.h"

#include "printer.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using console_detail::GraphicsInput;
using console_detail::Key;

// ---- output ----------------------------------------------------------------

std::string outBuffer;
int colourMode = -1; // -1 not decided yet, 0 off, 1 on
volatile sig_atomic_t colourWritten = 0;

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

bool colourEnabled() {
    if (colourMode < 0) {
        colourMode = (::isatty(1) && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    }
    return colourMode == 1;
}

// ---- input -----------------------------------------------------------------

std::string inBytes;       // bytes read from standard input, not yet taken
std::size_t inPos = 0;     // first byte not yet taken
bool inEnded = false;      // standard input has reached its end
bool skipLineFeed = false; // a CR ended the last line or key: a following LF belongs to it

std::string line;        // the current line, without its line end
std::size_t linePos = 0; // first character not yet read
bool haveLine = false;   // a line is buffered and its line end not yet consumed

int pendingScan = -1; // second code of a key without a character

const GraphicsInput* graphics = nullptr;
void (*idleTask)() = nullptr;

int terminalState = -1; // -1 not decided yet, 0 no terminal, 1 terminal
termios savedTerminal{};
bool terminalSaved = false;
bool keyModeOn = false;

bool isTerminal() {
    if (terminalState < 0) {
        terminalState = ::isatty(0) ? 1 : 0;
        if (terminalState == 1 && ::tcgetattr(0, &savedTerminal) == 0) {
            terminalSaved = true;
        }
    }
    return terminalState == 1;
}

void applyKeyMode(bool on) {
    if (!isTerminal() || !terminalSaved || keyModeOn == on) {
        return;
    }
    if (on) {
        termios raw = savedTerminal;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_lflag |= ISIG;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(0, TCSANOW, &raw);
    } else {
        ::tcsetattr(0, TCSANOW, &savedTerminal);
    }
    keyModeOn = on;
}

void compactInput() {
    if (inPos > 4096 && inPos * 2 > inBytes.size()) {
        inBytes.erase(0, inPos);
        inPos = 0;
    }
}

// Reads once from standard input; false at its end.
bool readOnce() {
    if (inEnded) {
        return false;
    }
    std::array<char, 4096> chunk{};
    for (;;) {
        ssize_t n = ::read(0, chunk.data(), chunk.size());
        if (n > 0) {
            compactInput();
            inBytes.append(chunk.data(), static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return true;
        }
        inEnded = true;
        return false;
    }
}

// Waits until standard input is readable; at most timeoutMs when that is not
// negative. False on a timeout.
bool waitReadable(int timeoutMs) {
    if (idleTask != nullptr && timeoutMs < 0) {
        // Work saved for a wait on the user: done only when no input is there yet.
        pollfd ready{0, POLLIN, 0};
        if (::poll(&ready, 1, 0) == 0) {
            auto task = idleTask;
            idleTask = nullptr;
            task();
        }
    }
    if (timeoutMs < 0 && graphics != nullptr && graphics->waitForInput != nullptr) {
        graphics->waitForInput();
        return true;
    }
    pollfd fd{0, POLLIN, 0};
    for (;;) {
        int r = ::poll(&fd, 1, timeoutMs);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        return r != 0;
    }
}

// Makes sure at least `count` untaken bytes are there. Blocks when timeoutMs
// is negative. False at the end of input or on a timeout.
bool ensureBytes(std::size_t count, int timeoutMs) {
    while (inBytes.size() - inPos < count) {
        if (inEnded) {
            return false;
        }
        if (!waitReadable(timeoutMs)) {
            return false;
        }
        if (!readOnce()) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void endOfInput() {
    runtimeError(100, "end of input");
}

// Drops the LF of a CR LF pair whose CR was taken already.
// Blocks for the next byte only when `block` is true.
void dropPairedLineFeed(bool block) {
    if (!skipLineFeed) {
        return;
    }
    if (inBytes.size() - inPos == 0 && !(block && ensureBytes(1, -1))) {
        return;
    }
    skipLineFeed = false;
    if (inBytes[inPos] == '\n') {
        ++inPos;
    }
}

// Decodes one key from the byte stream; the first byte must be there already.
Key decodeKey(int escWaitMs) {
    unsigned char c = static_cast<unsigned char>(inBytes[inPos++]);
    if (c == '\r') {
        skipLineFeed = true;
        return {13, 0};
    }
    if (c == '\n') {
        return {13, 0};
    }
    if (c != 27) {
        return {c, 0};
    }
    // ESC [ A..D and ESC O A..D are the arrows; anything else leaves the ESC alone.
    if (!ensureBytes(1, escWaitMs) || (inBytes[inPos] != '[' && inBytes[inPos] != 'O')) {
        return {27, 0};
    }
    if (!ensureBytes(2, escWaitMs)) {
        return {27, 0};
    }
    static constexpr int scans[4] = {72, 80, 77, 75}; // Up, Down, Right, Left
    char final = inBytes[inPos + 1];
    if (final >= 'A' && final <= 'D') {
        inPos += 2;
        return {0, scans[final - 'A']};
    }
    return {27, 0};
}

Key streamKey() {
    bool temporary = isTerminal() && !keyModeOn;
    if (temporary) {
        applyKeyMode(true);
    }
    dropPairedLineFeed(true);
    if (!ensureBytes(1, -1)) {
        if (temporary) {
            applyKeyMode(false);
        }
        endOfInput();
    }
    Key key = decodeKey(isTerminal() ? 30 : -1);
    if (temporary) {
        applyKeyMode(false);
    }
    return key;
}

void fetchLineFromKeys() {
    line.clear();
    for (;;) {
        Key key = graphics->nextKey();
        if (key.code == 13) {
            break;
        }
        if (key.code == 8) {
            if (!line.empty()) {
                line.pop_back();
            }
        } else if (key.code != 0) {
            line.push_back(static_cast<char>(key.code));
        }
    }
    linePos = 0;
    haveLine = true;
}

// Takes the next line of input into the line buffer.
void fetchLine() {
    if (graphics != nullptr && graphics->nextKey != nullptr) {
        fetchLineFromKeys();
        return;
    }
    line.clear();
    for (;;) {
        if (!ensureBytes(1, -1)) {
            if (line.empty()) {
                endOfInput();
            }
            break; // a last line without a line end
        }
        char c = inBytes[inPos++];
        if (skipLineFeed) {
            skipLineFeed = false;
            if (c == '\n') {
                continue;
            }
        }
        if (c == '\n') {
            break;
        }
        if (c == '\r') {
            skipLineFeed = true;
            break;
        }
        line.push_back(c);
    }
    linePos = 0;
    haveLine = true;
}

void beginRead() {
    flushConsole();
    if (graphics != nullptr && graphics->beforeRead != nullptr) {
        graphics->beforeRead();
    }
}

// The next blank-separated token, skipping blanks, tabs and line ends.
std::string_view nextToken() {
    for (;;) {
        if (!haveLine) {
            fetchLine();
        }
        while (linePos < line.size() && (line[linePos] == ' ' || line[linePos] == '\t')) {
            ++linePos;
        }
        if (linePos < line.size()) {
            break;
        }
        haveLine = false;
    }
    std::size_t start = linePos;
    while (linePos < line.size() && line[linePos] != ' ' && line[linePos] != '\t') {
        ++linePos;
    }
    return std::string_view(line).substr(start, linePos - start);
}

bool allDigits(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

[[noreturn]] void malformed(std::string_view token) {
    std::string detail = "not a number: \"";
    detail.append(token);
    detail += '"';
    runtimeError(106, detail);
}

std::string_view withoutSign(std::string_view token) {
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        token.remove_prefix(1);
    }
    return token;
}

// ---- ends of the program ---------------------------------------------------

std::array<ExitHook, 8> exitHooks{};
std::size_t exitHookCount = 0;
bool ending = false;

void restoreTerminal() {
    if (terminalSaved) {
        ::tcsetattr(0, TCSANOW, &savedTerminal);
        keyModeOn = false;
    }
}

// Leaves the console as it was found; returns the printer's error number or 0.
int finish() {
    int printerError = 0;
    if (!ending) {
        ending = true;
        for (std::size_t i = exitHookCount; i > 0; --i) {
            exitHooks[i - 1]();
        }
        if (colourWritten) {
            outBuffer += "\x1b[0m";
        }
        flushConsole();
        printerError = closeAllPrinters();
    }
    restoreTerminal();
    return printerError;
}

constexpr const char* resetColour = "\x1b[0m";

extern "C" void onSignal(int signalNumber) {
    if (colourWritten) {
        writeAll(1, resetColour, std::strlen(resetColour));
    }
    if (terminalSaved) {
        ::tcsetattr(0, TCSANOW, &savedTerminal);
    }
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
        isTerminal(); // the terminal's state is saved before anything changes it
    }
} signalSetup;

} // namespace

// ---- output ----------------------------------------------------------------

void writeText(std::string_view text) {
    outBuffer.append(text);
    if (outBuffer.size() > 8192) {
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
    static constexpr int sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    if (!colourEnabled()) {
        return;
    }
    outBuffer += "\x1b[";
    outBuffer += std::to_string(sgr[colour & 15]);
    outBuffer += 'm';
    colourWritten = 1;
}

void flushConsole() {
    writeAll(1, outBuffer.data(), outBuffer.size());
    outBuffer.clear();
}

// ---- input -----------------------------------------------------------------

int16_t readNumber() {
    beginRead();
    std::string_view token = nextToken();
    std::string_view digits = withoutSign(token);
    if (!allDigits(digits)) {
        malformed(token);
    }
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) {
            malformed(token);
        }
    }
    if (token[0] == '-') {
        value = -value;
    }
    if (value > 2147483647LL) {
        malformed(token);
    }
    // Integers are read as 32-bit values and kept in 16 bits.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

int16_t readNumberAndLine() {
    int16_t value = readNumber();
    haveLine = false;
    return value;
}

double readReal() {
    beginRead();
    std::string_view token = nextToken();
    std::string_view body = withoutSign(token);
    std::size_t point = body.find('.');
    bool wellFormed = point == std::string_view::npos
                          ? allDigits(body)
                          : allDigits(body.substr(0, point)) && allDigits(body.substr(point + 1));
    if (!wellFormed) {
        malformed(token);
    }
    double value = 0;
    const char* first = token.data() + (token[0] == '+' ? 1 : 0);
    std::from_chars(first, token.data() + token.size(), value);
    return value;
}

std::string readText(std::size_t maxChars) {
    beginRead();
    if (!haveLine) {
        fetchLine();
    }
    std::string_view rest = std::string_view(line).substr(linePos);
    linePos = line.size();
    std::size_t bytes = 0;
    std::size_t chars = 0;
    while (bytes < rest.size() && chars < maxChars) {
        ++bytes;
        while (bytes < rest.size() && (static_cast<unsigned char>(rest[bytes]) & 0xC0) == 0x80 &&
               (static_cast<unsigned char>(rest[bytes - 1]) & 0x80) != 0) {
            ++bytes;
        }
        ++chars;
    }
    return std::string(rest.substr(0, bytes));
}

char readChar() {
    beginRead();
    if (!haveLine) {
        fetchLine();
    }
    if (linePos < line.size()) {
        return line[linePos++];
    }
    return '\r';
}

void discardLine() {
    beginRead();
    if (!haveLine) {
        fetchLine();
    }
    haveLine = false;
}

int readKey() {
    beginRead();
    if (pendingScan >= 0) {
        int scan = pendingScan;
        pendingScan = -1;
        return scan;
    }
    Key key =
        (graphics != nullptr && graphics->nextKey != nullptr) ? graphics->nextKey() : streamKey();
    if (key.code == 0) {
        pendingScan = key.scan;
    }
    return key.code;
}

// ---- ends of the program ---------------------------------------------------

void addExitHook(ExitHook hook) {
    if (exitHookCount < exitHooks.size()) {
        exitHooks[exitHookCount++] = hook;
    }
}

void endProgram(int exitCode) {
    int printerError = finish();
    if (printerError != 0 && exitCode == 0) {
        std::string report = "Runtime error " + std::to_string(printerError) +
                             "\nthe print service did not take the printed text\n";
        writeAll(2, report.data(), report.size());
        std::_Exit(printerError);
    }
    std::_Exit(exitCode);
}

void runtimeError(int errorNumber, std::string_view detail) {
    flushConsole();
    std::string report = "Runtime error " + std::to_string(errorNumber) + "\n";
    if (!detail.empty()) {
        report.append(detail);
        report += '\n';
    }
    writeAll(2, report.data(), report.size());
    finish();
    std::_Exit(errorNumber);
}

void interruptProgram(int signalNumber) {
    finish();
    std::_Exit(128 + signalNumber);
}

// ---- for the graphics layer ------------------------------------------------

namespace console_detail {

void setGraphicsInput(const GraphicsInput* hooks) {
    graphics = hooks;
}

void setIdleTask(void (*task)()) {
    idleTask = task;
}

bool inputIsTerminal() {
    return isTerminal();
}

void setTerminalKeyMode(bool on) {
    applyKeyMode(on);
}

bool readAvailableInput() {
    pollfd fd{0, POLLIN, 0};
    while (!inEnded && ::poll(&fd, 1, 0) > 0) {
        if (!readOnce()) {
            break;
        }
        if (isTerminal()) {
            break; // one read takes what the terminal has now
        }
    }
    return !inEnded || inPos < inBytes.size();
}

bool takeBufferedKey(Key& key, int escWaitMs) {
    dropPairedLineFeed(false);
    if (inPos >= inBytes.size()) {
        return false;
    }
    key = decodeKey(escWaitMs);
    return true;
}

} // namespace console_detail
