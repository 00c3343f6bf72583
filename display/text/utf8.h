// UTF-8, the text of the programs' sources, the terminal, the window's typed
// text, the print filter and the titles: its sequences decoded and written,
// and bytes made valid for what reads only valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes as valid UTF-8: each byte that belongs to no valid UTF-8
// character (decodeUtf8's malformed sequences) becomes one '?'; valid UTF-8
// is unchanged.
std::string validUtf8(std::string_view bytes);

// The bytes as text to show within a line of a report: valid UTF-8 without
// control characters. Each byte that belongs to no UTF-8 character and each
// control character (C0, DEL, C1) becomes one '?'. At most `maxCharacters`
// characters are kept, taken from at most `maxBytes` of the bytes, cut at a
// character's end; `used`, where given, is set to how many bytes they took.
std::string printableUtf8(std::string_view bytes, std::size_t maxCharacters,
                          std::size_t maxBytes = std::string_view::npos,
                          std::size_t* used = nullptr);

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
