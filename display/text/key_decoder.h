// Bytes of standard input to keys, by the rules of key reads:
// ESC [ A..D and ESC O A..D are the Up, Down, Right and Left arrows; LF, CR and
// CR LF are Enter; ESC followed by anything else, or by nothing, is Esc; any
// other byte is that key, but NUL, which is Ctrl-@ (0, then scan code 3). Read as UTF-8, each
// character is one key and BS or DEL is Backspace. Pure: the input source only feeds it.
#pragma once

#include "text/keys.h"

#include <cstddef>
#include <string_view>

enum class KeyBytes { single, utf8 };

struct DecodedKey {
    Key key;
    std::size_t length = 0; // bytes taken; 0 when more bytes are needed
    // The key was a CR: a LF right after it belongs to it.
    bool carriageReturn = false;
};

// Decodes the key at the start of `bytes` (not empty). Where the bytes may be
// the start of a longer key (ESC, ESC [, a UTF-8 lead byte) and more may come,
// length is 0; with `complete` the bytes are taken as they are.
DecodedKey decodeKey(std::string_view bytes, bool complete, KeyBytes form);
