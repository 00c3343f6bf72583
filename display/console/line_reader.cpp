// The console's reading: one pending line, numbers and text taken from it,
// and keys.
#include "console/console.h"

#include "console/console_hooks.h"
#include "console/private/input_source.h"
#include "console/test_seams.h"
#include "screen/text_screen.h"
#include "text/cp866.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// At most this many characters of a typed line are taken.
constexpr std::size_t typedLineLimit = 255;
// The rest of a line set aside for keys is kept up to this many bytes.
constexpr std::size_t pendingLineLimit = 65'536;

struct ReaderState {
    std::string line;        // a typed line, without its line end
    std::size_t linePos = 0; // first byte of it not yet read
    bool haveLine = false;   // a line is started and its line end not yet consumed
    bool typed = false;      // the current line was typed key by key (else: standard input)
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
                while (start > 0 && isUtf8Continuation(static_cast<unsigned char>(line[start]))) {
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
            const bool continuing = isUtf8Continuation(static_cast<unsigned char>(key.code));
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

// The current line, byte by byte: a typed line from the line buffer, or
// standard input's bytes as they come, never held whole.
int peekByte() {
    if (reader.typed) {
        return reader.linePos < reader.line.size()
                   ? static_cast<unsigned char>(reader.line[reader.linePos])
                   : -1;
    }
    return input_source::peekLineByte();
}

void takeByte() {
    if (reader.typed) {
        ++reader.linePos;
    } else {
        input_source::takeByte();
    }
}

// Starts the next line of input.
void fetchLine() {
    if (keysFromHooks()) {
        typeLine();
        reader.typed = true;
    } else if (!input_source::startLine()) {
        runtimeError(100, "end of input");
    } else {
        reader.typed = false;
    }
    reader.linePos = 0;
    reader.haveLine = true;
}

// Takes what is left of standard input's current line and its end; keeps
// its first bytes in `kept`, where given.
void takeRestOfLine(std::string* kept = nullptr) {
    for (int c = input_source::peekLineByte(); c >= 0; c = input_source::peekLineByte()) {
        if (kept != nullptr && kept->size() < pendingLineLimit) {
            *kept += static_cast<char>(c);
        }
        input_source::takeByte();
    }
    input_source::takeLineEnd();
}

// Takes the current line's end.
void endLine() {
    if (!reader.typed) {
        takeRestOfLine();
    }
    reader.haveLine = false;
}

void beginRead() {
    flushConsole();
    if (reader.hooks != nullptr && reader.hooks->beforeRead != nullptr) {
        reader.hooks->beforeRead();
    }
}

// The start of a read from the current line: a new line when there is none.
void beginLineRead() {
    beginRead();
    if (!reader.haveLine) {
        fetchLine();
    }
}

bool isBlank(int c) {
    return c == ' ' || c == '\t';
}

// A number answer as it is read, a byte at a time: whether it is well formed,
// and its digits without leading zeros (as many as can matter).
struct NumberToken {
    static constexpr std::size_t quotedBytes = 40;
    static constexpr std::size_t keptDigits = 800;
    std::string quoted; // its first bytes, for the report
    std::size_t length = 0;
    bool negative = false;
    bool hasPoint = false;
    bool wellFormed = true; // so far: a sign, digits, at most one point
    std::string whole;      // digits before the point, without leading zeros
    bool hasWhole = false;  // a digit before the point, zeros included
    std::string fraction;   // digits after the point, the first keptDigits

    void add(char c) {
        if (length < quotedBytes) {
            quoted += c;
        }
        ++length;
        if (length == 1 && (c == '+' || c == '-')) {
            negative = c == '-';
            return;
        }
        if (c == '.' && !hasPoint) {
            hasPoint = true;
            return;
        }
        if (c < '0' || c > '9') {
            wellFormed = false;
            return;
        }
        if (hasPoint) {
            if (fraction.size() < keptDigits) {
                fraction += c;
            }
        } else {
            if (!(whole.empty() && c == '0') && whole.size() < keptDigits) {
                whole += c;
            }
            hasWhole = true;
        }
    }
};

// The next blank-separated token, skipping blanks, tabs and line ends.
NumberToken nextToken() {
    for (;;) {
        if (!reader.haveLine) {
            fetchLine();
        }
        int c = peekByte();
        while (isBlank(c)) {
            takeByte();
            c = peekByte();
        }
        if (c >= 0) {
            break;
        }
        endLine();
    }
    NumberToken token;
    for (int c = peekByte(); c >= 0 && !isBlank(c); c = peekByte()) {
        token.add(static_cast<char>(c));
        takeByte();
    }
    return token;
}

[[noreturn]] void malformed(const NumberToken& token, const char* what) {
    std::string detail = what;
    detail += ": \"";
    detail += token.quoted;
    if (token.length > token.quoted.size()) {
        detail += "...";
    }
    detail += '"';
    runtimeError(106, detail);
}

} // namespace

int16_t readNumber() {
    beginRead();
    const NumberToken token = nextToken();
    if (!token.wellFormed || token.hasPoint || !token.hasWhole) {
        malformed(token, "not a number");
    }
    // Integers are read as 32-bit values and kept in 16 bits.
    if (token.whole.size() > 10) {
        malformed(token, "not a number");
    }
    long long value = token.whole.empty() ? 0 : std::stoll(token.whole);
    if (value > (token.negative ? 2147483648LL : 2147483647LL)) {
        malformed(token, "not a number");
    }
    if (token.negative) {
        value = -value;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

int16_t readNumberAndLine() {
    int16_t value = readNumber();
    endLine();
    return value;
}

double readReal() {
    beginRead();
    const NumberToken token = nextToken();
    if (!token.wellFormed || !token.hasWhole || (token.hasPoint && token.fraction.empty())) {
        malformed(token, "not a number");
    }
    std::string digits = token.whole.empty() ? "0" : token.whole;
    if (!token.fraction.empty()) {
        digits += '.';
        digits += token.fraction;
    }
    double value = 0;
#ifdef __EMSCRIPTEN__
    // emscripten's C++ library has no from_chars for double; strtod reads
    // these digits alike (no locale is set) and reports a range error alike.
    errno = 0;
    value = std::strtod(digits.c_str(), nullptr);
    const std::errc ec = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#else
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
#endif
    if (ec != std::errc() || token.whole.size() >= NumberToken::keptDigits) {
        malformed(token, "number out of range");
    }
    return token.negative ? -value : value;
}

std::string readText(std::size_t maxChars) {
    beginLineRead();
    // The first maxChars characters are kept, a UTF-8 character whole: its
    // lead byte and as many continuation bytes as the lead byte announces; a
    // byte that belongs to no character counts as one.
    std::string text;
    std::size_t chars = 0;
    int continuing = 0;
    for (int c = peekByte(); c >= 0; c = peekByte()) {
        const bool continuation = isUtf8Continuation(static_cast<unsigned char>(c));
        if (continuation && continuing > 0) {
            --continuing;
        } else {
            ++chars;
            continuing = continuation ? 0 : utf8Length(static_cast<unsigned char>(c)) - 1;
        }
        if (chars <= maxChars) {
            text += static_cast<char>(c);
        }
        takeByte();
    }
    return text;
}

char readChar() {
    beginLineRead();
    const int c = peekByte();
    if (c < 0) {
        return '\r';
    }
    takeByte();
    return static_cast<char>(c);
}

void discardLine() {
    beginLineRead();
    endLine();
}

// Keys come after the line being read: what is left of it is set aside, and
// stays pending for a later read.
void setPendingLineAside() {
    if (!reader.haveLine || reader.typed) {
        return;
    }
    std::string rest;
    takeRestOfLine(&rest);
    reader.line = std::move(rest);
    reader.linePos = 0;
    reader.typed = true;
}

int readKey() {
    beginRead();
    setPendingLineAside();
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

namespace test_seams {

void useInput(std::string_view bytes) {
    const console_hooks::Input* hooks = reader.hooks;
    reader = ReaderState{};
    reader.hooks = hooks;
    input_source::useBytes(bytes);
}

} // namespace test_seams

namespace console_hooks {

void setInput(const Input* input) {
    reader.hooks = input;
}

} // namespace console_hooks
