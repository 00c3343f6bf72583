// The console's reading: one pending line, numbers and text taken from it,
// and keys.
#include "console.h"

#include "cp866.h"
#include "private/console_hooks.h"
#include "private/input_source.h"
#include "text_screen.h"

#include <charconv>
#include <cstdint>

namespace {

// At most this many characters of a typed line are taken.
constexpr std::size_t typedLineLimit = 255;

struct ReaderState {
    std::string line;        // the current line, without its line end
    std::size_t linePos = 0; // first character not yet read
    bool haveLine = false;   // a line is buffered and its line end not yet consumed
    int pendingScan = -1;    // second code of a key without a character
    const console_hooks::Input* hooks = nullptr;
};
ReaderState reader;

bool keysFromHooks() {
    return reader.hooks != nullptr && reader.hooks->nextKey != nullptr;
}

// A line typed key by key: printable characters are added, Backspace takes
// the last whole character away, Enter ends it; every other key is ignored.
// Echoed on the text screen when the hooks ask for it.
void typeLine() {
    const console_hooks::Input& hooks = *reader.hooks;
    TextScreen* screen = hooks.echo ? console_hooks::textScreen() : nullptr;
    std::string& line = reader.line;
    line.clear();
    std::size_t characters = 0;
    bool droppingBytes = false;
    if (hooks.lineWait != nullptr) {
        hooks.lineWait(true);
    }
    for (;;) {
        Key key = hooks.nextKey();
        if (key.code == keys::enter && key.character == 0) {
            if (screen != nullptr) {
                screen->lineEnd();
            }
            break;
        }
        if (key.code == keys::backspace && key.character == 0) {
            if (!line.empty()) {
                std::size_t start = line.size() - 1;
                while (start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) {
                    --start;
                }
                line.erase(start);
                --characters;
                if (screen != nullptr) {
                    screen->back();
                }
            }
            continue;
        }
        if (key.character != 0) {
            if (characters < typedLineLimit) {
                appendUtf8(line, key.character);
                ++characters;
                if (screen != nullptr) {
                    screen->put(key.character);
                }
            }
        } else if (key.code != 0 && hooks.rawBytes) {
            // The pieces of a character go where its first byte went.
            const bool continuing = (key.code & 0xC0) == 0x80;
            if (!continuing) {
                droppingBytes = characters >= typedLineLimit;
                characters += droppingBytes ? 0 : 1;
            }
            if (!droppingBytes) {
                line.push_back(static_cast<char>(key.code));
            }
        }
    }
    if (hooks.lineWait != nullptr) {
        hooks.lineWait(false);
    }
}

// Takes the next line of input into the line buffer.
void fetchLine() {
    if (keysFromHooks()) {
        typeLine();
    } else if (!input_source::takeLine(reader.line)) {
        runtimeError(100, "end of input");
    }
    reader.linePos = 0;
    reader.haveLine = true;
}

void beginRead() {
    flushConsole();
    if (reader.hooks != nullptr && reader.hooks->beforeRead != nullptr) {
        reader.hooks->beforeRead();
    }
}

// The next blank-separated token, skipping blanks, tabs and line ends.
std::string_view nextToken() {
    for (;;) {
        if (!reader.haveLine) {
            fetchLine();
        }
        const std::string& line = reader.line;
        while (reader.linePos < line.size() &&
               (line[reader.linePos] == ' ' || line[reader.linePos] == '\t')) {
            ++reader.linePos;
        }
        if (reader.linePos < line.size()) {
            break;
        }
        reader.haveLine = false;
    }
    const std::string& line = reader.line;
    std::size_t start = reader.linePos;
    while (reader.linePos < line.size() && line[reader.linePos] != ' ' &&
           line[reader.linePos] != '\t') {
        ++reader.linePos;
    }
    return std::string_view(line).substr(start, reader.linePos - start);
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

} // namespace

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
    reader.haveLine = false;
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
    if (!reader.haveLine) {
        fetchLine();
    }
    std::string_view rest = std::string_view(reader.line).substr(reader.linePos);
    reader.linePos = reader.line.size();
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
    if (!reader.haveLine) {
        fetchLine();
    }
    if (reader.linePos < reader.line.size()) {
        return reader.line[reader.linePos++];
    }
    return '\r';
}

void discardLine() {
    beginRead();
    if (!reader.haveLine) {
        fetchLine();
    }
    reader.haveLine = false;
}

int readKey() {
    beginRead();
    if (reader.pendingScan >= 0) {
        int scan = reader.pendingScan;
        reader.pendingScan = -1;
        return scan;
    }
    Key key = keysFromHooks() ? reader.hooks->nextKey() : input_source::takeKey(KeyBytes::single);
    if (key.code == 0) {
        reader.pendingScan = key.scan;
    }
    return key.code;
}

namespace console_hooks {

void setInput(const Input* input) {
    reader.hooks = input;
}

} // namespace console_hooks
