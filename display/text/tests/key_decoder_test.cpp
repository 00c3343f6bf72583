// Bytes of standard input to keys, in-process.
#include "text/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One call to decodeKey and what must come out of it. `bytes` may hold more than the first key,
// and `length` then says where that key ends: "19" gives '1' and length 1. Where `length` is 0 the
// key is not compared, so a waiting case may list one or leave it empty.
struct KeyCase {
    const char* name;
    // A std::string, so that it can hold a NUL: that case is built as std::string(1, '\0'), since
    // a literal holding just a NUL would convert to an empty string.
    std::string bytes;
    // True when no more bytes will come, so the decoder may not ask for them: a lone ESC gives
    // length 0 with false, and the key Esc with true.
    bool complete;
    KeyBytes form;
    Key key;
    std::size_t length; // 0: more bytes needed
    bool none = false;  // the bytes give no key: dropped
};

// A sequence of a key that gives none, or a broken one, dropped `length` bytes.
KeyCase droppedCase(const char* name, std::string bytes, bool complete, std::size_t length) {
    // The form makes no difference here, because decodeKey handles ESC before it looks at the
    // form. The empty key is a filler: keys are not compared where `none` is true.
    return {name, std::move(bytes), complete, KeyBytes::single, {}, length, true};
}
// The whole of `bytes` must be taken as one key with code 0 and this scan code. `complete` is
// false, so the case also checks that a sequence with its final byte does not wait for more.
KeyCase sequenceCase(const char* name, std::string bytes, int scan) {
    // Read before the move below: a braced list is evaluated from left to right, so bytes.size()
    // written there would ask a string already moved from.
    const std::size_t length = bytes.size();
    return {name, std::move(bytes), false, KeyBytes::single, {0, scan, 0}, length};
}

// Plain keys, a few sequences and the waits. The form decides what the same bytes give: D0 99 read
// singly is the key 0xD0 of one byte, and read as UTF-8 it is Й, two bytes long with code 0x89. Of
// CR LF only the CR is taken, length 1; the LF is left for the caller, which learns of it from
// `carriageReturn`.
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
    {"ESC ESC is Esc, then the next", "\x1b\x1b[A", false, KeyBytes::single, {27, 0, 0}, 1},
    {"lone ESC waits", "\x1b", false, KeyBytes::single, {27, 0, 0}, 0},
    {"ESC [ waits", "\x1b[", false, KeyBytes::single, {27, 0, 0}, 0},
    {"lone ESC at the end is Esc", "\x1b", true, KeyBytes::single, {27, 0, 0}, 1},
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
    {"a sequence as UTF-8", "\x1b[6~", false, KeyBytes::utf8, {0, 81, 0}, 4},
};

// The terminals' sequences, each taken whole as one key, as the PC gives it.
const KeyCase sequenceCases[] = {
    sequenceCase("Home, xterm", "\x1b[H", 71),
    sequenceCase("Home, xterm's cursor mode", "\x1bOH", 71),
    sequenceCase("Home, vt220 and tmux", "\x1b[1~", 71),
    sequenceCase("Home, rxvt", "\x1b[7~", 71),
    sequenceCase("End, xterm", "\x1b[F", 79),
    sequenceCase("End, xterm's cursor mode", "\x1bOF", 79),
    sequenceCase("End, vt220 and tmux", "\x1b[4~", 79),
    sequenceCase("End, rxvt", "\x1b[8~", 79),
    sequenceCase("PgUp", "\x1b[5~", 73),
    sequenceCase("PgDn", "\x1b[6~", 81),
    sequenceCase("Ins", "\x1b[2~", 82),
    sequenceCase("Del", "\x1b[3~", 83),
    sequenceCase("F1", "\x1bOP", 59),
    sequenceCase("F4", "\x1bOS", 62),
    sequenceCase("F1, vt220", "\x1b[11~", 59),
    sequenceCase("F4, vt220", "\x1b[14~", 62),
    sequenceCase("F5", "\x1b[15~", 63),
    sequenceCase("F6", "\x1b[17~", 64),
    sequenceCase("F9", "\x1b[20~", 67),
    sequenceCase("F10", "\x1b[21~", 68),
    sequenceCase("F11", "\x1b[23~", 133),
    sequenceCase("F1, the Linux console", "\x1b[[A", 59),
    sequenceCase("F5, the Linux console", "\x1b[[E", 63),
    sequenceCase("Shift+Tab", "\x1b[Z", 15),
    sequenceCase("Shift+Up is Up", "\x1b[1;2A", 72),
    sequenceCase("Shift+Down, rxvt", "\x1b[b", 80),
    sequenceCase("Shift+Home is Home", "\x1b[1;2H", 71),
    sequenceCase("Shift+F1 is F1", "\x1b[1;2P", 59),
    sequenceCase("Shift+F5 is F5", "\x1b[15;2~", 63),
    sequenceCase("Ctrl+Left", "\x1b[1;5D", 115),
    sequenceCase("Ctrl+Right", "\x1b[1;5C", 116),
    sequenceCase("Ctrl+Up", "\x1b[1;5A", 141),
    sequenceCase("Ctrl+Down", "\x1b[1;5B", 145),
    sequenceCase("Ctrl+Up, rxvt", "\x1bOa", 141),
    sequenceCase("Ctrl+Shift+Left is Ctrl+Left", "\x1b[1;6D", 115),
    sequenceCase("Alt+Up", "\x1b[1;3A", 152),
    sequenceCase("Alt+Down", "\x1b[1;3B", 160),
    sequenceCase("Alt+Left", "\x1b[1;3D", 155),
    sequenceCase("Alt+Right", "\x1b[1;3C", 157),
    sequenceCase("an arrow in 32 bytes", "\x1b[" + std::string(26, '0') + "1;5A", 141),
    // Keys that give the program nothing, taken whole.
    droppedCase("F12", "\x1b[24~", false, 5),
    droppedCase("Ctrl+Home", "\x1b[1;5H", false, 6),
    droppedCase("Ctrl+Alt+Up", "\x1b[1;7A", false, 6),
    droppedCase("Meta+Up", "\x1b[1;9A", false, 6),
    droppedCase("Ctrl+F5", "\x1b[15;5~", false, 7),
    droppedCase("a number no key has", "\x1b[99~", false, 5),
    droppedCase("a final no key has", "\x1b[1;2X", false, 6),
    droppedCase("a number before a letter's key", "\x1b[2A", false, 4),
    droppedCase("a report of focus", "\x1b[I", false, 3),
    droppedCase("a private parameter", "\x1b[?1;2c", false, 7),
    droppedCase("sub-parameters", "\x1b[1:2A", false, 6),
    droppedCase("an intermediate byte", "\x1b[2 q", false, 5),
    droppedCase("the keypad's Enter, application mode", "\x1bOM", false, 3),
    droppedCase("the Linux console, not F1..F5", "\x1b[[Z", false, 4),
    droppedCase("a paste's start mark", "\x1b[200~", false, 6),
    droppedCase("xterm's modifyOtherKeys", "\x1b[27;5;9~", false, 9),
    droppedCase("a CSI u key", "\x1b[97;5u", false, 7),
    // Broken by a byte outside the ranges: dropped up to that byte.
    droppedCase("broken by a line end", "\x1b[1\n", false, 3),
    droppedCase("broken by an ESC", "\x1b[1;5\x1b[A", false, 5),
    droppedCase("a parameter after an intermediate", "\x1b[1 5~", false, 4),
    droppedCase("SS3 broken by a line end", "\x1bO\r", false, 2),
    droppedCase("the Linux console's, broken", "\x1b[[\n", false, 3),
    // Longer than 32 bytes: dropped up to the 33rd, waiting for none beyond.
    droppedCase("33 bytes", "\x1b[" + std::string(30, '1') + "~", false, 32),
    droppedCase("32 bytes without a final", "\x1b[" + std::string(30, '1'), false, 32),
    droppedCase("32 bytes of a number no key has", "\x1b[" + std::string(29, '1') + "~", false, 32),
    // Not ended yet: more bytes may come.
    {"ESC [ with a parameter waits", "\x1b[1", false, KeyBytes::single, {}, 0},
    {"ESC [ with a modifier waits", "\x1b[1;5", false, KeyBytes::single, {}, 0},
    {"ESC O waits", "\x1bO", false, KeyBytes::single, {}, 0},
    {"ESC [ [ waits", "\x1b[[", false, KeyBytes::single, {}, 0},
    {"31 bytes wait", "\x1b[" + std::string(29, '1'), false, KeyBytes::single, {}, 0},
    // Cut by the end of the bytes: dropped.
    droppedCase("ESC [ at the end", "\x1b[", true, 2),
    droppedCase("ESC O at the end", "\x1bO", true, 2),
    droppedCase("ESC [ [ at the end", "\x1b[[", true, 3),
    droppedCase("a modifier at the end", "\x1b[1;5", true, 5),
};

} // namespace

// Compares one case with the decoder's result, leaving out what has no meaning for its kind.
// KeyCase has no field for `carriageReturn` or `sequence`: what they must be is worked out from
// the bytes.
void expectDecoded(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    DecodedKey decoded = decodeKey(c.bytes, c.complete, c.form);
    EXPECT_EQ(decoded.length, c.length);
    // Nothing was decoded, so the other fields keep their defaults. Without this return "ESC [
    // waits" would fail below: its bytes start a sequence, but `sequence` is still false.
    if (c.length == 0) {
        return;
    }
    EXPECT_EQ(decoded.none, c.none);
    if (!c.none) {
        EXPECT_EQ(decoded.key.code, c.key.code);
        EXPECT_EQ(decoded.key.scan, c.key.scan);
        EXPECT_EQ(decoded.key.character, c.key.character);
    }
    // LF and CR give the same key, 13, and differ in this flag. Only a CR in first place sets it:
    // in ESC O CR the CR breaks the sequence, which ends at length 2, and is still to be read.
    EXPECT_EQ(decoded.carriageReturn, c.bytes[0] == '\r');
    // Expected of dropped sequences as well as of those that give a key. ESC z and ESC ESC [ A do
    // not count: their second byte is neither [ nor O, so the first ESC is a key by itself.
    const bool introduced =
        c.bytes.size() > 1 && c.bytes[0] == '\x1b' && (c.bytes[1] == '[' || c.bytes[1] == 'O');
    EXPECT_EQ(decoded.sequence, introduced);
}

TEST(KeyDecoder, BytesToKeys) {
    for (const KeyCase& c : keyCases) {
        expectDecoded(c);
    }
}

// The modifier parameter is its bits plus one: "1;5A" has 5 - 1 = 4, Ctrl, so ArrowUp gives 141;
// "1;6D" has 5, Ctrl and Shift, and ends as Ctrl+Left, 115. The long cases lie on both sides of
// the limit: ESC [ with 26 zeros and "1;5A" is 2 + 26 + 4 = 32 bytes and still a key, while 30
// digits after ESC [ fill the 32 bytes without a final one and are dropped at once.
TEST(KeyDecoder, TerminalSequencesAreWholeKeys) {
    for (const KeyCase& c : sequenceCases) {
        expectDecoded(c);
    }
}
