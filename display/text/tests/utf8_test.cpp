// UTF-8's sequences read and written, and UTF-8 made valid for what reads
// only valid UTF-8 (the print filter, a window title).
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(ValidUtf8, EachByteOfNoCharacterIsOneQuestionMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string valid;
    };
    // Each offending byte costs one mark, even where several look like one character: the
    // surrogate ED A0 80 gives three. Reading then goes on at the next byte, so the z after the
    // cut E2 82 is kept.
    const Case cases[] = {
        {"ASCII", "Name: Anna\r\n", "Name: Anna\r\n"},
        {"Cyrillic, a sign and a 4-byte character", "Иван €\xf0\x9f\x8e\xb9",
         "Иван €\xf0\x9f\x8e\xb9"},
        {"a name in code page 1251", "\xc8\xe2\xe0\xed", "????"},
        {"a name in code page 866", "\x88\xa2\xa0\xad", "????"},
        {"a stray continuation byte", "a\x80z", "a?z"},
        {"a character cut at the end", "ab\xd0", "ab?"},
        {"a character cut short", "\xe2\x82z", "??z"},
        {"an overlong form", "\xc0\xaf", "??"},
        {"a surrogate", "\xed\xa0\x80", "???"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "????"},
        {"bytes that start nothing", "\xfe\xff", "??"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validUtf8(c.bytes), c.valid);
    }
}

TEST(Utf8, EachLengthAtItsEdgesWrittenAndReadBack) {
    struct Case {
        char32_t cp;
        std::string bytes;
    };
    // The code points stand in pairs where the length grows: 0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000; 0x10FFFF is the last there is. U+0000 needs the counted constructor, as
    // a literal would end at its NUL.
    const Case cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {U'Ж', "\xd0\x96"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {U'€', "\xe2\x82\xac"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<long>(c.cp));
        // Text already there shows that appendUtf8 adds to the string, and it makes the decoder
        // start at an offset other than 0.
        std::string written = "<";
        appendUtf8(written, c.cp);
        EXPECT_EQ(written, "<" + c.bytes);
        EXPECT_EQ(utf8Length(static_cast<unsigned char>(c.bytes[0])),
                  static_cast<int>(c.bytes.size()));
        std::size_t pos = 1;
        EXPECT_EQ(decodeUtf8(written, pos), static_cast<long>(c.cp));
        // Decoding must move `pos` past the whole character, here to the end.
        EXPECT_EQ(pos, written.size());
    }
}
