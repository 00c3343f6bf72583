// Code page 866: each byte's character, and text turned into bytes for the
// screen and back.
#include "text/cp866.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The Russian alphabet and its code page 866 bytes: А..п at 0x80..0xAF,
// р..я at 0xE0..0xEF, Ё ё at 0xF0 0xF1.
constexpr char32_t russianLetters[] =
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё";
constexpr char russianUtf8[] = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё";

std::string russianBytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xAF; ++byte) {
        bytes += static_cast<char>(byte);
    }
    for (int byte = 0xE0; byte <= 0xF1; ++byte) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

} // namespace

TEST(Cp866, RussianLettersRoundTrip) {
    const std::u32string_view letters = russianLetters;
    const std::string bytes = russianBytes();
    ASSERT_EQ(letters.size(), 66u);
    ASSERT_EQ(bytes.size(), 66u);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        EXPECT_EQ(unicodeToCp866(letters[i]), byte) << "U+" << std::hex << int(letters[i]);
        EXPECT_EQ(cp866ToUnicode(byte), letters[i]) << "byte " << std::hex << int(byte);
    }
    EXPECT_EQ(utf8ToCp866(russianUtf8), bytes);
    EXPECT_EQ(cp866ToUtf8(bytes), russianUtf8);
}

TEST(Cp866, EveryByteHasItsOwnCodePoint) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t cp = cp866ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(unicodeToCp866(cp), byte) << "byte " << std::hex << byte;
        all += static_cast<char>(byte);
    }
    EXPECT_EQ(utf8ToCp866(cp866ToUtf8(all)), all);
}

TEST(Cp866, Utf8TextToBytes) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"спад", "\xE1\xAF\xA0\xA4"},
        {"Ёлка", "\xF0\xAB\xAA\xA0"},
        {"t=36,6°", "t=36,6\xF8"},
        {"№ 5", "\xFC 5"},
        {"╔═╗", "\xC9\xCD\xBB"},
        {"", ""},
        // No byte for these: one '?' for each code point, whatever its length.
        {"é€😀", "???"},
        // Malformed: a stray continuation byte, a cut-off sequence, an overlong '/'.
        {"\x80х", "?\xE5"},
        {"д\xD0", "\xA4?"},
        {"\xC0\xAF", "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCp866(c.utf8), c.bytes) << c.utf8;
    }
    EXPECT_EQ(unicodeToCp866(U'é'), -1);
    EXPECT_EQ(unicodeToCp866(U'Γ'), -1);
}
