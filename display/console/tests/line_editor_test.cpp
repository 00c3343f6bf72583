// A line typed key by key, as the window's keys make it: its text and what
// the text screen shows of it.
#include "console/private/line_editor.h"
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Key enter() {
    return {keys::enter, 0, 0};
}
Key backspace() {
    return {keys::backspace, 0, 0};
}
std::vector<Key> typed(std::u32string_view text) {
    std::vector<Key> keys;
    for (char32_t c : text) {
        keys.push_back(characterKey(c));
    }
    return keys;
}
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* name;
    bool rawBytes;
    std::vector<Key> keys; // up to and with the Enter that ends the line
    std::string line;
    int column; // the echo's cursor column after the line, before its end
};

TEST(LineEditor, KeysMakeTheLine) {
    const std::vector<Key> rawUtf8 = {{0xD0, 0, 0}, {0x90, 0, 0}}; // А as two terminal bytes
    // A name in code page 1251, as scripted input's bytes of no UTF-8 character.
    const std::vector<Key> stray = {{0xC8, 0, 0}, {0xE2, 0, 0}, {0xE0, 0, 0}, {0xED, 0, 0}};
    const Case cases[] = {
        {"characters", false, typed(U"1950"), "1950", 4},
        {"Backspace takes the last character back", false,
         typed(U"19") + std::vector<Key>{backspace()} + typed(U"8"), "18", 2},
        {"Backspace on an empty line", false, std::vector<Key>{backspace()} + typed(U"x"), "x", 1},
        {"Cyrillic, taken back whole", false, typed(U"Аня") + std::vector<Key>{backspace()}, "Ан",
         2},
        {"keys without a character are ignored", false,
         typed(U"a") + std::vector<Key>{scanKey(keys::left), {keys::esc, 0, 0}} + typed(U"b"), "ab",
         2},
        {"at most 255 characters", false, typed(std::u32string(300, U'7')), std::string(255, '7'),
         255 % 80},
        {"bytes of no character go in as they came", false, stray, "\xC8\xE2\xE0\xED", 4},
        {"each taken back alone", false,
         typed(U"a") + std::vector<Key>{{0x80, 0, 0}, backspace(), backspace()} + typed(U"b"), "b",
         1},
        {"and counted alone", false, typed(std::u32string(253, U'7')) + stray,
         std::string(253, '7') + "\xC8\xE2", 255 % 80},
        {"terminal bytes go in raw", true, rawUtf8, "\xD0\x90", 0},
        {"terminal bytes taken back whole", true,
         std::vector<Key>{{'a', 0, 0}, {'b', 0, 0}} + rawUtf8 +
             std::vector<Key>{backspace(), backspace()},
         "a", 0},
        {"a piece of a character first", true,
         std::vector<Key>{{0x90, 0, 0}, backspace(), backspace()} + typed(U"x"), "x", 1},
        {"terminal bytes beyond the limit are dropped whole", true,
         typed(std::u32string(255, U'7')) + rawUtf8, std::string(255, '7'), 255 % 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen screen;
        LineEditor editor(c.rawBytes, &screen);
        for (const Key& key : c.keys) {
            EXPECT_FALSE(editor.take(key));
        }
        EXPECT_EQ(screen.column(), c.column);
        EXPECT_TRUE(editor.take(enter()));
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(screen.column(), 0) << "Enter ends the row";
    }
}

} // namespace
