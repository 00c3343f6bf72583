// Bytes of standard input to keys, by the rules of key reads: LF, CR and
// CR LF are Enter; NUL is Ctrl-@ (0, then scan code 3); ESC followed by
// anything but [ or O, or by nothing, is Esc; any other byte is that key.
// Read as UTF-8, each character is one key and BS or DEL is Backspace.
//
// ESC [ and ESC O always start a terminal's sequence, taken whole as one key:
// CSI (ESC [, parameter bytes 0x30..0x3F, intermediate bytes 0x20..0x2F, one
// final byte 0x40..0x7E), SS3 (ESC O and one final byte) and the Linux
// console's F1..F5 (ESC [ [ A..E). A sequence names a key and the modifiers
// held with it (xterm's "1;m" parameters: m - 1 has Shift 1, Alt 2, Ctrl 4),
// which the table of keys by name (text/key_names.h) makes the key the PC
// gives: the arrows, Home, End, PgUp, PgDn, Ins, Del, F1..F11, Shift+Tab,
// Ctrl+ and Alt+arrows. A sequence of a key that gives the program nothing
// (F12, a key it does not know) is taken whole and gives no key; so is one
// broken by a byte outside its ranges, up to that byte, one cut by the end of
// the bytes, and one longer than maxSequenceLength, up to that length.
// Pure: the input source only feeds it.
#pragma once

#include "text/keys.h"

#include <cstddef>
#include <string_view>

enum class KeyBytes { single, utf8 };

// The most bytes a terminal's sequence has, its ESC and final byte included.
inline constexpr std::size_t maxSequenceLength = 32;

struct DecodedKey {
    Key key;
    std::size_t length = 0; // bytes taken; 0 when more bytes are needed
    // The key was a CR: a LF right after it belongs to it.
    bool carriageReturn = false;
    // The bytes were a terminal's sequence (ESC [ or ESC O and what follows).
    bool sequence = false;
    // The bytes give the program no key: they are dropped.
    bool none = false;
};

// Decodes the key at the start of `bytes` (not empty). Where the bytes may be
// the start of a longer key (ESC, a sequence not yet ended, a UTF-8 lead
// byte) and more may come, length is 0; with `complete` the bytes are taken
// as they are.
DecodedKey decodeKey(std::string_view bytes, bool complete, KeyBytes form);
