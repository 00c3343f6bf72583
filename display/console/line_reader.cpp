// The console's reading: one pending line, numbers and text taken from it,
// and keys.
#include "console/console.h"

#include "console/hooks.h"
#include "console/private/hooks.h"
#include "console/private/input_source.h"
#include "console/private/line_editor.h"
#include "console/private/number_token.h"
#include "console/test_seams.h"
#include "text/utf8.h"

#include "system/lasting.h"

#include <cstdint>
#include <string>

namespace {

// The rest of a line set aside for keys is kept up to this many bytes.
constexpr std::size_t pendingLineLimit = 65'536;

struct ReaderState {
    std::string line;        // a typed line, without its line end
    std::size_t linePos = 0; // first byte of it not yet read
    bool haveLine = false;   // a line is started and its line end not yet consumed
    bool typed = false;      // the current line was typed key by key (else: standard input)
    int pendingScan = -1;    // second code of a key without a character
};
ReaderState& reader() {
    return lasting<ReaderState>();
}

bool keysFromHooks() {
    return console_hooks::current().nextKey != nullptr;
}

// A line typed key by key, echoed on the text screen where the hooks ask for it.
void typeLine() {
    const console_hooks::Hooks& hooks = console_hooks::current();
    LineEditor editor(hooks.rawBytes, hooks.echo ? hooks.textScreen : nullptr);
    if (hooks.lineWait != nullptr) {
        hooks.lineWait(true);
    }
    while (!editor.take(hooks.nextKey())) {
    }
    if (hooks.lineWait != nullptr) {
        hooks.lineWait(false);
    }
    reader().line = editor.takeLine();
}

// The current line, byte by byte: a typed line from the line buffer, or
// standard input's bytes as they come, never held whole.
int peekByte() {
    if (reader().typed) {
        return reader().linePos < reader().line.size()
                   ? static_cast<unsigned char>(reader().line[reader().linePos])
                   : -1;
    }
    return input_source::peekLineByte();
}

void takeByte() {
    if (reader().typed) {
        ++reader().linePos;
    } else {
        input_source::takeByte();
    }
}

// As many bytes of the current line as are there together; none at its end.
std::string_view lineBytes() {
    if (reader().typed) {
        return std::string_view(reader().line).substr(reader().linePos);
    }
    return input_source::lineBytes();
}

void takeBytes(std::size_t count) {
    if (reader().typed) {
        reader().linePos += count;
    } else {
        input_source::takeBytes(count);
    }
}

// Starts the next line of input.
void fetchLine() {
    if (keysFromHooks()) {
        typeLine();
        reader().typed = true;
    } else if (!input_source::startLine()) {
        input_source::endOfInput();
    } else {
        reader().typed = false;
    }
    reader().linePos = 0;
    reader().haveLine = true;
}

// Takes what is left of standard input's current line and its end; keeps
// its first bytes in `kept`, where given.
void takeRestOfLine(std::string* kept = nullptr) {
    for (std::string_view bytes = input_source::lineBytes(); !bytes.empty();
         bytes = input_source::lineBytes()) {
        if (kept != nullptr && kept->size() < pendingLineLimit) {
            kept->append(bytes.substr(0, pendingLineLimit - kept->size()));
        }
        input_source::takeBytes(bytes.size());
    }
    input_source::takeLineEnd();
}

// Takes the current line's end.
void endLine() {
    if (!reader().typed) {
        takeRestOfLine();
    }
    reader().haveLine = false;
}

void beginRead() {
    flushConsole();
    if (void (*before)() = console_hooks::current().beforeRead) {
        before();
    }
    console_detail::runInputStart();
}

// The start of a read from the current line: a new line when there is none.
void beginLineRead() {
    beginRead();
    if (!reader().haveLine) {
        fetchLine();
    }
}

constexpr std::string_view blanks = " \t";

// Takes the blanks and tabs at the reading point of the current line;
// whether anything but its end is left.
bool skipBlanks() {
    for (std::string_view bytes = lineBytes(); !bytes.empty(); bytes = lineBytes()) {
        const std::size_t blank = std::min(bytes.find_first_not_of(blanks), bytes.size());
        takeBytes(blank);
        if (blank < bytes.size()) {
            return true;
        }
    }
    return false;
}

// The next blank-separated token, skipping blanks, tabs and line ends.
NumberToken nextToken() {
    for (;;) {
        if (!reader().haveLine) {
            fetchLine();
        }
        if (skipBlanks()) {
            break;
        }
        endLine();
    }
    NumberToken token;
    for (std::string_view bytes = lineBytes(); !bytes.empty(); bytes = lineBytes()) {
        const std::size_t length = std::min(bytes.find_first_of(blanks), bytes.size());
        for (const char c : bytes.substr(0, length)) {
            token.add(c);
        }
        takeBytes(length);
        if (length < bytes.size()) {
            break;
        }
    }
    return token;
}

[[noreturn]] void malformed(const NumberToken& token, const char* what) {
    runtimeError(RuntimeError::malformedNumber, token.report(what));
}

// A number answer's token, read; where it is no well-formed number the
// program ends with its report, or, with `dropMalformed`, it is taken with
// the rest of its line and none given.
std::optional<int16_t> integerAnswer(bool dropMalformed) {
    beginRead();
    const NumberToken token = nextToken();
    const std::optional<int16_t> value = token.integer();
    if (!value) {
        if (!dropMalformed) {
            malformed(token, "not a number");
        }
        endLine();
    }
    return value;
}

// The same, then the rest of the line discarded where a number was read.
std::optional<int16_t> numberAndLineAnswer(bool dropMalformed) {
    const std::optional<int16_t> value = integerAnswer(dropMalformed);
    if (value) {
        endLine();
    }
    return value;
}

std::optional<double> realAnswer(bool dropMalformed, bool clockTime) {
    beginRead();
    const NumberToken token = nextToken();
    bool outOfRange = false;
    const std::optional<double> value = token.real(outOfRange, clockTime);
    if (!value) {
        if (!dropMalformed) {
            malformed(token, outOfRange ? "number out of range" : "not a number");
        }
        endLine();
    }
    return value;
}

template <typename Value> bool answered(const std::optional<Value>& answer, Value& value) {
    if (answer) {
        value = *answer;
    }
    return answer.has_value();
}

} // namespace

int16_t readNumber() {
    return *integerAnswer(false);
}

int16_t readNumberAndLine() {
    return *numberAndLineAnswer(false);
}

double readReal() {
    return *realAnswer(false, false);
}

std::optional<int16_t> tryReadNumber() {
    return integerAnswer(true);
}

std::optional<int16_t> tryReadNumberAndLine() {
    return numberAndLineAnswer(true);
}

std::optional<double> tryReadReal(bool clockTime) {
    return realAnswer(true, clockTime);
}

bool readNumberAnswer(int16_t& value, bool askAgain) {
    return answered(integerAnswer(askAgain), value);
}

bool readNumberAndLineAnswer(int16_t& value, bool askAgain) {
    return answered(numberAndLineAnswer(askAgain), value);
}

bool readTimeAnswer(double& value, bool askAgain) {
    return answered(realAnswer(askAgain, askAgain), value);
}

std::string readText(std::size_t maxChars) {
    beginLineRead();
    // The first maxChars characters are kept, a UTF-8 character whole: its
    // lead byte and as many continuation bytes as the lead byte announces; a
    // byte that belongs to no character counts as one.
    std::string text;
    std::size_t chars = 0;
    int continuing = 0;
    for (std::string_view bytes = lineBytes(); !bytes.empty(); bytes = lineBytes()) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            const bool continuation = isUtf8Continuation(byte);
            if (continuation && continuing > 0) {
                --continuing;
            } else {
                ++chars;
                continuing = continuation ? 0 : utf8Length(byte) - 1;
            }
            if (chars <= maxChars) {
                text += c;
            }
        }
        takeBytes(bytes.size());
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
    if (!reader().haveLine || reader().typed) {
        return;
    }
    std::string rest;
    takeRestOfLine(&rest);
    reader().line = std::move(rest);
    reader().linePos = 0;
    reader().typed = true;
}

int readKey() {
    beginRead();
    setPendingLineAside();
    if (reader().pendingScan >= 0) {
        const int scan = reader().pendingScan;
        reader().pendingScan = -1;
        return scan;
    }
    const Key key = keysFromHooks() ? console_hooks::current().nextKey()
                                    : input_source::takeKey(KeyBytes::single);
    if (key.code == 0) {
        reader().pendingScan = key.scan;
    }
    return key.code;
}

namespace test_seams {

void useInput(std::string_view bytes) {
    reader() = ReaderState{};
    input_source::useBytes(bytes);
}

} // namespace test_seams
