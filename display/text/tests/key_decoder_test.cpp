// Bytes of standard input to keys, in-process.
#include "text/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
    const char* name;
    std::string bytes;
    bool complete;
    KeyBytes form;
    Key key;
    std::size_t length; // 0: more bytes needed
};

const KeyCase keyCases[] = {
    {"letter", "x", false, KeyBytes::single, {'x', 0, U'x'}, 1},
    {"digit before more", "19", false, KeyBytes::single, {'1', 0, U'1'}, 1},
    {"LF is Enter", "\n", false, KeyBytes::single, {13, 0, 0}, 1},
    {"CR is Enter", "\r\n", false, KeyBytes::single, {13, 0, 0}, 1},
    {"up", "\x1b[A", false, KeyBytes::single, {0, 72, 0}, 3},
    {"down", "\x1b[B", false, KeyBytes::single, {0, 80, 0}, 3},
    {"right", "\x1b[C", false, KeyBytes::single, {0, 77, 0}, 3},
    {"left", "\x1bOD", false, KeyBytes::single, {0, 75, 0}, 3},
    {"ESC then a letter is Esc", "\x1bz", false, KeyBytes::single, {27, 0, 0}, 1},
    {"ESC [ then no arrow is Esc", "\x1b[Z", false, KeyBytes::single, {27, 0, 0}, 1},
    {"lone ESC waits", "\x1b", false, KeyBytes::single, {27, 0, 0}, 0},
    {"ESC [ waits", "\x1b[", false, KeyBytes::single, {27, 0, 0}, 0},
    {"lone ESC at the end is Esc", "\x1b", true, KeyBytes::single, {27, 0, 0}, 1},
    {"ESC [ at the end is Esc", "\x1b[", true, KeyBytes::single, {27, 0, 0}, 1},
    {"a byte of UTF-8 alone", "\xd0\x99", false, KeyBytes::single, {0xD0, 0, 0}, 1},
    {"DEL is a byte", "\x7f", false, KeyBytes::single, {127, 0, 0}, 1},
    {"NUL is Ctrl-@", std::string(1, '\0'), false, KeyBytes::single, {0, 3, 0}, 1},
    {"BS as UTF-8 is Backspace", "\b", false, KeyBytes::utf8, {8, 0, 0}, 1},
    {"DEL as UTF-8 is Backspace", "\x7f", false, KeyBytes::utf8, {8, 0, 0}, 1},
    {"Cyrillic letter is one key", "\xd0\x99!", false, KeyBytes::utf8, {0x89, 0, U'Й'}, 2},
    {"letter outside the code page", "\xe2\x82\xac", false, KeyBytes::utf8, {'?', 0, U'€'}, 3},
    {"first byte of a letter waits", "\xd0", false, KeyBytes::utf8, {}, 0},
    {"cut letter at the end types nothing", "\xd0", true, KeyBytes::utf8, {0xD0, 0, 0}, 1},
    {"broken letter types nothing", "\xd0x", false, KeyBytes::utf8, {0xD0, 0, 0}, 1},
    {"arrows as UTF-8", "\x1b[D", false, KeyBytes::utf8, {0, 75, 0}, 3},
    {"Enter as UTF-8", "\r", false, KeyBytes::utf8, {13, 0, 0}, 1},
};

} // namespace

TEST(KeyDecoder, BytesToKeys) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        DecodedKey decoded = decodeKey(c.bytes, c.complete, c.form);
        EXPECT_EQ(decoded.length, c.length);
        if (c.length == 0) {
            continue;
        }
        EXPECT_EQ(decoded.key.code, c.key.code);
        EXPECT_EQ(decoded.key.scan, c.key.scan);
        EXPECT_EQ(decoded.key.character, c.key.character);
        EXPECT_EQ(decoded.carriageReturn, c.bytes[0] == '\r');
    }
}
