#include "text/key_decoder.h"

#include "text/cp866.h"
#include "text/key_names.h"
#include "text/utf8.h"

namespace {

DecodedKey take(Key key, std::size_t length) {
    return {key, length, false, false, false};
}

constexpr DecodedKey needMore{};

// A sequence that gives no key: dropped, `length` bytes of it.
DecodedKey dropped(std::size_t length) {
    return {{}, length, false, true, true};
}

// A whole sequence of `length` bytes, for the key `name` held with `held`.
DecodedKey sequenceKey(std::string_view name, unsigned held, std::size_t length) {
    DecodedKey decoded = dropped(length);
    decoded.none = name.empty() || !namedKey(name, held, decoded.key);
    return decoded;
}

bool isParameterByte(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool isIntermediateByte(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool isFinalByte(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// Keys by a sequence's final byte, as terminals send them; rxvt's Shift+ and
// Ctrl+arrows by lower-case letters.
struct FinalKey {
    char final;
    std::string_view name;
    unsigned held;
};
constexpr FinalKey csiLetterKeys[] = {
    {'A', "ArrowUp", 0},
    {'B', "ArrowDown", 0},
    {'C', "ArrowRight", 0},
    {'D', "ArrowLeft", 0},
    {'H', "Home", 0},
    {'F', "End", 0},
    {'P', "F1", 0},
    {'Q', "F2", 0},
    {'R', "F3", 0},
    {'S', "F4", 0},
    {'Z', "Tab", modifiers::shift},
    {'a', "ArrowUp", modifiers::shift},
    {'b', "ArrowDown", modifiers::shift},
    {'c', "ArrowRight", modifiers::shift},
    {'d', "ArrowLeft", modifiers::shift},
};
constexpr FinalKey ss3Keys[] = {
    {'A', "ArrowUp", 0},
    {'B', "ArrowDown", 0},
    {'C', "ArrowRight", 0},
    {'D', "ArrowLeft", 0},
    {'H', "Home", 0},
    {'F', "End", 0},
    {'P', "F1", 0},
    {'Q', "F2", 0},
    {'R', "F3", 0},
    {'S', "F4", 0},
    {'a', "ArrowUp", modifiers::ctrl},
    {'b', "ArrowDown", modifiers::ctrl},
    {'c', "ArrowRight", modifiers::ctrl},
    {'d', "ArrowLeft", modifiers::ctrl},
};
// The Linux console's F1..F5: ESC [ [ A..E.
constexpr FinalKey linuxConsoleKeys[] = {
    {'A', "F1", 0}, {'B', "F2", 0}, {'C', "F3", 0}, {'D', "F4", 0}, {'E', "F5", 0},
};

// Keys by the number of ESC [ n ~ (vt220, xterm, the Linux console, rxvt).
struct NumberedKey {
    int number;
    std::string_view name;
};
constexpr NumberedKey numberedKeys[] = {
    {1, "Home"},     {2, "Insert"}, {3, "Delete"}, {4, "End"},  {5, "PageUp"},
    {6, "PageDown"}, {7, "Home"},   {8, "End"},    {11, "F1"},  {12, "F2"},
    {13, "F3"},      {14, "F4"},    {15, "F5"},    {17, "F6"},  {18, "F7"},
    {19, "F8"},      {20, "F9"},    {21, "F10"},   {23, "F11"}, {24, "F12"},
};
// The final bytes of numbered keys: ~, and rxvt's ^ (Ctrl) and @ (Ctrl+Shift).
constexpr FinalKey numberedFinals[] = {
    {'~', {}, 0},
    {'^', {}, modifiers::ctrl},
    {'@', {}, modifiers::ctrl | modifiers::shift},
};

template <typename Table> const FinalKey* byFinal(const Table& table, unsigned char final) {
    for (const FinalKey& k : table) {
        if (static_cast<unsigned char>(k.final) == final) {
            return &k;
        }
    }
    return nullptr;
}

std::string_view numberedKey(int number) {
    for (const NumberedKey& k : numberedKeys) {
        if (k.number == number) {
            return k.name;
        }
    }
    return {};
}

// A decimal parameter: `fallback` where it is empty; false where it is not
// digits alone or above any key's.
bool parameter(std::string_view text, int fallback, int& value) {
    constexpr int largest = 999;
    value = fallback;
    if (text.empty()) {
        return true;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
        if (value > largest) {
            return false;
        }
    }
    return true;
}

// A key's parameters "n;m": its number n (0 where there is none) and the
// modifiers m - 1 (Shift 1, Alt 2, Ctrl 4; a further one, Meta, is none of
// the PC's). False where the parameters are not a key's.
bool keyParameters(std::string_view text, int& number, unsigned& held) {
    const std::size_t semicolon = text.find(';');
    int m = 1;
    if (!parameter(text.substr(0, semicolon), 0, number) ||
        (semicolon != std::string_view::npos && !parameter(text.substr(semicolon + 1), 1, m)) ||
        m < 1 || m > 8) {
        return false;
    }
    const auto bits = static_cast<unsigned>(m - 1);
    held = ((bits & 1) != 0 ? modifiers::shift : 0) | ((bits & 2) != 0 ? modifiers::alt : 0) |
           ((bits & 4) != 0 ? modifiers::ctrl : 0);
    return true;
}

// The key of a whole CSI sequence of `length` bytes: ESC [, `parameters`,
// `final` (no intermediate bytes).
DecodedKey csiKey(std::string_view parameters, unsigned char final, std::size_t length) {
    int number = 0;
    unsigned held = 0;
    if (!keyParameters(parameters, number, held)) {
        return dropped(length);
    }
    if (const FinalKey* k = byFinal(numberedFinals, final)) {
        return sequenceKey(numberedKey(number), held | k->held, length);
    }
    const FinalKey* k = byFinal(csiLetterKeys, final);
    if (k == nullptr || number > 1) {
        return dropped(length);
    }
    return sequenceKey(k->name, held | k->held, length);
}

// The sequence at the start of `bytes`: ESC, then [ or O.
DecodedKey decodeSequence(std::string_view bytes, bool complete) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // What follows the introducer of `size` bytes: one final byte.
    auto oneFinal = [&](std::size_t size, const auto& table) {
        if (bytes.size() <= size) {
            return complete ? dropped(size) : needMore;
        }
        if (!isFinalByte(at(size))) {
            return dropped(size);
        }
        const FinalKey* k = byFinal(table, at(size));
        return k != nullptr ? sequenceKey(k->name, k->held, size + 1) : dropped(size + 1);
    };
    if (bytes[1] == 'O') {
        return oneFinal(2, ss3Keys);
    }
    if (bytes.size() > 2 && bytes[2] == '[') {
        return oneFinal(3, linuxConsoleKeys);
    }
    std::size_t pos = 2;
    while (pos < bytes.size() && pos < maxSequenceLength && isParameterByte(at(pos))) {
        ++pos;
    }
    const std::size_t parametersEnd = pos;
    while (pos < bytes.size() && pos < maxSequenceLength && isIntermediateByte(at(pos))) {
        ++pos;
    }
    if (pos == maxSequenceLength) {
        return dropped(pos); // too long for a key: dropped up to here
    }
    if (pos == bytes.size()) {
        return complete ? dropped(pos) : needMore;
    }
    if (!isFinalByte(at(pos))) {
        return dropped(pos); // broken: the byte that broke it is the next key's
    }
    if (pos > parametersEnd) {
        return dropped(pos + 1); // intermediate bytes: no key's sequence
    }
    return csiKey(bytes.substr(2, parametersEnd - 2), at(pos), pos + 1);
}

} // namespace

Key characterKey(char32_t character) {
    return {cp866OrQuestion(character), 0, character};
}

DecodedKey decodeKey(std::string_view bytes, bool complete, KeyBytes form) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == '\r') {
        return {{keys::enter, 0, 0}, 1, true, false, false};
    }
    if (first == '\n') {
        return take({keys::enter, 0, 0}, 1);
    }
    if (first == 0) {
        // NUL is Ctrl-@, a key without a character, as the PC keyboard gives
        // it; a code 0 is always followed by a scan code that is not 0.
        return take(scanKey(keys::ctrlAt), 1);
    }
    if (first == keys::esc) {
        if (bytes.size() < 2) {
            return complete ? take({keys::esc, 0, 0}, 1) : needMore;
        }
        if (bytes[1] != '[' && bytes[1] != 'O') {
            return take({keys::esc, 0, 0}, 1);
        }
        return decodeSequence(bytes, complete);
    }
    if (form == KeyBytes::single) {
        const bool printable = first >= 0x20 && first < 0x7F;
        return take({first, 0, printable ? char32_t{first} : 0}, 1);
    }
    if (first == keys::backspace || first == 0x7F) {
        return take({keys::backspace, 0, 0}, 1);
    }
    if (first < 0x80) {
        return take(first >= 0x20 ? characterKey(first) : Key{first, 0, 0}, 1);
    }
    const auto length = static_cast<std::size_t>(utf8Length(first));
    if (length > 1 && bytes.size() < length && !complete) {
        // The rest of the character may still come, unless a byte that
        // cannot continue it is there already.
        bool continuing = true;
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            continuing = continuing && isUtf8Continuation(static_cast<unsigned char>(bytes[i]));
        }
        if (continuing) {
            return needMore;
        }
    }
    std::size_t pos = 0;
    const long cp = decodeUtf8(bytes, pos);
    if (cp < 0) {
        return take({first, 0, 0}, 1); // a malformed byte types nothing
    }
    return take(characterKey(static_cast<char32_t>(cp)), pos);
}
