// The page's key names and the keys they give, as the PC gives them.
#include "key_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeyNames, GiveThePcsKeys) {
    struct Case {
        const char* name;
        int code;
        int scan;
    };
    const Case cases[] = {
        {"Enter", 13, 0},
        {"Shift+Enter", 13, 0},
        {"Escape", 27, 0},
        {"Backspace", 8, 0},
        {"Tab", 9, 0},
        {"Shift+Tab", 0, 15},
        {"Home", 0, 71},
        {"ArrowUp", 0, 72},
        {"PageUp", 0, 73},
        {"ArrowLeft", 0, 75},
        {"ArrowRight", 0, 77},
        {"End", 0, 79},
        {"ArrowDown", 0, 80},
        {"PageDown", 0, 81},
        {"Insert", 0, 82},
        {"Delete", 0, 83},
        {"F1", 0, 59},
        {"F5", 0, 63},
        {"F10", 0, 68},
        {"F11", 0, 133},
        {"Shift+ArrowUp", 0, 72},
        {"Shift+ArrowLeft", 0, 75},
        {"Ctrl+ArrowLeft", 0, 115},
        {"Ctrl+ArrowRight", 0, 116},
        {"Ctrl+ArrowUp", 0, 141},
        {"Ctrl+ArrowDown", 0, 145},
        {"Alt+ArrowUp", 0, 152},
        {"Alt+ArrowDown", 0, 160},
        {"Alt+ArrowLeft", 0, 155},
        {"Alt+ArrowRight", 0, 157},
    };
    for (const Case& c : cases) {
        Key key{1, 1, U'x'};
        ASSERT_TRUE(keyOfName(c.name, key)) << c.name;
        EXPECT_EQ(key.code, c.code) << c.name;
        EXPECT_EQ(key.scan, c.scan) << c.name;
        EXPECT_EQ(key.character, 0U) << c.name;
    }
}

// Characters come as characters, F12 is the page's own, and a modifier the
// PC has no code for gives nothing (the browser keeps such a key).
TEST(KeyNames, GiveNoKeyForOtherNames) {
    for (const char* name :
         {"a", "A", " ", "F12", "enter", "Ctrl+Enter", "Ctrl+Home", "Alt+Tab", "Meta+ArrowUp",
          "Shift+Ctrl+ArrowLeft", "ArrowUp+Shift", "Unidentified", "Process", "Shift", ""}) {
        Key key{};
        EXPECT_FALSE(keyOfName(name, key)) << '"' << name << '"';
    }
}
