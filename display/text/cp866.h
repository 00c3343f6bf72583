// Code page 866, the DOS Cyrillic code page of the text and graphics screens.
//
// Bytes 0x00..0x7F are ASCII; the upper half holds the Russian alphabet, the
// box drawing characters, Ё ё, Є є, Ї ї, Ў ў and a few signs. The programs keep
// their labels as UTF-8 in the source and turn them into bytes for the screen.
#pragma once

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
