#include "text/key_decoder.h"

#include "text/cp866.h"

namespace {

// The final bytes of the arrow sequences, by the order of 'A'..'D'.
constexpr int arrowScans[4] = {keys::up, keys::down, keys::right, keys::left};

DecodedKey take(Key key, std::size_t length) {
    return {key, length, false};
}

} // namespace

Key characterKey(char32_t character) {
    return {cp866OrQuestion(character), 0, character};
}

DecodedKey decodeKey(std::string_view bytes, bool complete, KeyBytes form) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == '\r') {
        return {{keys::enter, 0, 0}, 1, true};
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
            return take({keys::esc, 0, 0}, complete ? 1 : 0);
        }
        if (bytes[1] != '[' && bytes[1] != 'O') {
            return take({keys::esc, 0, 0}, 1);
        }
        if (bytes.size() < 3) {
            return take({keys::esc, 0, 0}, complete ? 1 : 0);
        }
        const char final = bytes[2];
        if (final >= 'A' && final <= 'D') {
            return take(scanKey(arrowScans[final - 'A']), 3);
        }
        return take({keys::esc, 0, 0}, 1);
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
            return take({}, 0);
        }
    }
    std::size_t pos = 0;
    const long cp = decodeUtf8(bytes, pos);
    if (cp < 0) {
        return take({first, 0, 0}, 1); // a malformed byte types nothing
    }
    return take(characterKey(static_cast<char32_t>(cp)), pos);
}
