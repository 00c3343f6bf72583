// The keys by name: the one table the window's and the page's keys go through.
#include "text/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One call to namedKey and its outcome. Where `gives` is false, `code` and `scan` are fillers and
// are not compared.
struct Case {
    const char* name;
    unsigned held;
    bool gives;
    int code;
    int scan;
};

TEST(KeyNames, AsThePcGivesThem) {
    using namespace modifiers;
    // The codes are written as numbers rather than taken from keys.h, so a constant changed there
    // makes a row fail. F5 and F10 check the run counted up from F1: 59 + 4 = 63 and 59 + 9 = 68.
    // Ctrl+Alt+ArrowUp is held 6, which has no Shift bit to take away, so there is no second
    // search and no key.
    const Case cases[] = {
        {"Enter", 0, true, 13, 0},
        {"Escape", 0, true, 27, 0},
        {"Backspace", 0, true, 8, 0},
        {"Tab", 0, true, 9, 0},
        {"Home", 0, true, 0, 71},
        {"ArrowUp", 0, true, 0, 72},
        {"PageUp", 0, true, 0, 73},
        {"ArrowLeft", 0, true, 0, 75},
        {"ArrowRight", 0, true, 0, 77},
        {"End", 0, true, 0, 79},
        {"ArrowDown", 0, true, 0, 80},
        {"PageDown", 0, true, 0, 81},
        {"Insert", 0, true, 0, 82},
        {"Delete", 0, true, 0, 83},
        {"F1", 0, true, 0, 59},
        {"F5", 0, true, 0, 63},
        {"F10", 0, true, 0, 68},
        {"F11", 0, true, 0, 133},
        {"ArrowUp", shift, true, 0, 72}, // Shift changes nothing of these keys
        {"Enter", ctrl, true, 13, 0},
        {"Enter", alt, false, 0, 0}, // the window's fullscreen
        {"Tab", shift, true, 0, 15},
        {"ArrowLeft", ctrl, true, 0, 115},
        {"ArrowRight", ctrl, true, 0, 116},
        {"ArrowUp", ctrl, true, 0, 141},
        {"ArrowDown", ctrl, true, 0, 145},
        {"ArrowUp", alt, true, 0, 152},
        {"ArrowDown", alt, true, 0, 160},
        {"ArrowLeft", alt, true, 0, 155},
        {"ArrowRight", alt, true, 0, 157},
        {"ArrowLeft", ctrl | shift, true, 0, 115}, // Shift changes nothing here either
        {"Enter", ctrl | shift, true, 13, 0},
        {"Home", alt, false, 0, 0},
        {"Home", ctrl, false, 0, 0},
        {"Tab", ctrl, false, 0, 0},
        {"ArrowUp", ctrl | alt, false, 0, 0},
        {"F12", 0, false, 0, 0}, // the window's own: it saves the picture
        {"a", 0, false, 0, 0},   // a character comes as text
        {"", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with modifiers " + std::to_string(c.held));
        // A fresh key for each case, so that one left by the case before cannot pass for this
        // one's.
        Key key{};
        EXPECT_EQ(namedKey(c.name, c.held, key), c.gives);
        if (c.gives) {
            EXPECT_EQ(key.code, c.code);
            EXPECT_EQ(key.scan, c.scan);
            // These keys type no character, not even those with a code: Enter has code 13 and
            // character 0.
            EXPECT_EQ(key.character, 0u);
        }
    }
}

} // namespace
