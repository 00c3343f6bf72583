// Code page 866, the DOS Cyrillic code page of the text and graphics screens.
//
// Bytes 0x00..0x7F are ASCII; the upper half holds the Russian alphabet, the
// box drawing characters, Ё ё, Є є, Ї ї, Ў ў and a few signs. The programs keep
// their labels as UTF-8 in the source and turn them into bytes for the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of a byte (0x00..0x7F give themselves).
char32_t cp866ToUnicode(unsigned char byte);

// The byte of a code point, or -1 when code page 866 has none for it.
int unicodeToCp866(char32_t cp);

// The byte of a code point, or '?' when code page 866 has none for it.
unsigned char cp866OrQuestion(char32_t cp);

// UTF-8 text to bytes. Code points with no byte, and malformed UTF-8 (one per
// offending byte), become '?'.
std::string utf8ToCp866(std::string_view utf8);

// Bytes to UTF-8 text.
std::string cp866ToUtf8(std::string_view bytes);

// The bytes as valid UTF-8: each byte that belongs to no valid UTF-8
// character (decodeUtf8's malformed sequences) becomes one '?'; valid UTF-8
// is unchanged.
std::string validUtf8(std::string_view bytes);

// Decodes the UTF-8 sequence at `pos`, moving `pos` past it. A malformed
// sequence (bad lead byte, bad or missing continuation, overlong form,
// surrogate, beyond U+10FFFF) gives -1 and moves `pos` past its first byte only.
long decodeUtf8(std::string_view text, std::size_t& pos);

// How many bytes the UTF-8 sequence starting with `lead` has: 1 for ASCII and
// for bytes that start no sequence.
int utf8Length(unsigned char lead);

// Whether `byte` continues a UTF-8 sequence (10xxxxxx) rather than starting one.
inline bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);
