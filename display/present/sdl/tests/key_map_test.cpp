// The window's keys without a character, as the program gets them.
#include "present/sdl/key_map.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of key presses through keyOfWindowKey and checks both whether a key comes out and
// which one. Each row sets a scancode, the modifiers held and an answer to "does text follow this
// key?", which noText and text supply in place of a look at SDL's event queue. The loop builds a
// fresh SDL_Keysym from the row, so rows do not depend on each other or on their order.
bool noText() {
    return false;
}
bool text() {
    return true;
}

// One key press and what is expected of it. The rows fill it by position, so the order of the
// fields matters to the whole table.
struct Case {
    const char* name;
    SDL_Scancode scancode;
    // A function and not a bool, because keyOfWindowKey takes it as a callback.
    bool (*textFollows)();
    bool gives;
    // Compared only where `gives` is true; the other rows leave it as {}.
    Key key;
    // Last and with a default, so that rows without modifiers can leave it out.
    Uint16 mod = KMOD_NONE; // the modifiers held
};

// Some rows differ in one input only: the keypad's 8 gives Up with noText but nothing with text,
// since its digit then arrives as a character. Up gives scan code 72 alone or with Shift, 141 with
// Ctrl, 152 with Alt, and no key with Ctrl and Alt together.
TEST(WindowKeys, AsThePcGivesThem) {
    const Case cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, noText, true, {keys::enter, 0, 0}},
        {"the keypad's Enter", SDL_SCANCODE_KP_ENTER, noText, true, {keys::enter, 0, 0}},
        {"Esc", SDL_SCANCODE_ESCAPE, noText, true, {keys::esc, 0, 0}},
        {"Backspace", SDL_SCANCODE_BACKSPACE, noText, true, {keys::backspace, 0, 0}},
        {"Tab", SDL_SCANCODE_TAB, noText, true, {keys::tab, 0, 0}},
        {"Up", SDL_SCANCODE_UP, noText, true, scanKey(keys::up)},
        {"Down", SDL_SCANCODE_DOWN, noText, true, scanKey(keys::down)},
        {"Left", SDL_SCANCODE_LEFT, noText, true, scanKey(keys::left)},
        {"Right", SDL_SCANCODE_RIGHT, noText, true, scanKey(keys::right)},
        {"Home", SDL_SCANCODE_HOME, noText, true, scanKey(71)},
        {"End", SDL_SCANCODE_END, noText, true, scanKey(79)},
        {"PgUp", SDL_SCANCODE_PAGEUP, noText, true, scanKey(73)},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, noText, true, scanKey(81)},
        {"Ins", SDL_SCANCODE_INSERT, noText, true, scanKey(82)},
        {"Del", SDL_SCANCODE_DELETE, noText, true, scanKey(83)},
        {"F1", SDL_SCANCODE_F1, noText, true, scanKey(59)},
        {"F10", SDL_SCANCODE_F10, noText, true, scanKey(68)},
        {"F11", SDL_SCANCODE_F11, noText, true, scanKey(133)},
        {"the keypad's 8 without NumLock", SDL_SCANCODE_KP_8, noText, true, scanKey(keys::up)},
        {"the keypad's 8 with NumLock: its digit comes as text",
         SDL_SCANCODE_KP_8,
         text,
         false,
         {}},
        {"the keypad's point without NumLock", SDL_SCANCODE_KP_PERIOD, noText, true, scanKey(83)},
        {"a letter: its character comes as text", SDL_SCANCODE_A, noText, false, {}},
        {"F12 saves the picture, no key", SDL_SCANCODE_F12, noText, false, {}},
        // The modifiers held, as a terminal's sequences give them.
        {"Shift+Tab", SDL_SCANCODE_TAB, noText, true, scanKey(15), KMOD_LSHIFT},
        {"Shift+Up is Up", SDL_SCANCODE_UP, noText, true, scanKey(72), KMOD_RSHIFT},
        {"Shift+F1 is F1", SDL_SCANCODE_F1, noText, true, scanKey(59), KMOD_LSHIFT},
        {"Ctrl+Left", SDL_SCANCODE_LEFT, noText, true, scanKey(115), KMOD_LCTRL},
        {"Ctrl+Right", SDL_SCANCODE_RIGHT, noText, true, scanKey(116), KMOD_RCTRL},
        {"Ctrl+Up", SDL_SCANCODE_UP, noText, true, scanKey(141), KMOD_LCTRL},
        {"Ctrl+Down", SDL_SCANCODE_DOWN, noText, true, scanKey(145), KMOD_LCTRL},
        {"Ctrl+Shift+Left is Ctrl+Left", SDL_SCANCODE_LEFT, noText, true, scanKey(115),
         KMOD_LCTRL | KMOD_LSHIFT},
        {"Alt+Up", SDL_SCANCODE_UP, noText, true, scanKey(152), KMOD_LALT},
        {"Alt+Down", SDL_SCANCODE_DOWN, noText, true, scanKey(160), KMOD_LALT},
        {"Alt+Left", SDL_SCANCODE_LEFT, noText, true, scanKey(155), KMOD_RALT},
        {"Alt+Right", SDL_SCANCODE_RIGHT, noText, true, scanKey(157), KMOD_LALT},
        {"the keypad's 4 without NumLock, Ctrl", SDL_SCANCODE_KP_4, noText, true, scanKey(115),
         KMOD_LCTRL},
        {"Ctrl+Enter is Enter", SDL_SCANCODE_RETURN, noText, true, {keys::enter, 0, 0}, KMOD_LCTRL},
        {"NumLock and CapsLock change nothing", SDL_SCANCODE_HOME, noText, true, scanKey(71),
         KMOD_NUM | KMOD_CAPS},
        {"Ctrl+Home gives none, as in a terminal",
         SDL_SCANCODE_HOME,
         noText,
         false,
         {},
         KMOD_LCTRL},
        {"Ctrl+Alt+Up gives none", SDL_SCANCODE_UP, noText, false, {}, KMOD_LCTRL | KMOD_LALT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed first, so `sym` stays 0 and the result has to come from the scancode and the
        // modifiers.
        SDL_Keysym keysym{};
        keysym.scancode = c.scancode;
        keysym.mod = c.mod;
        // New for each row, so a key left from the row before cannot pass for this one's.
        Key key{};
        // EXPECT and not ASSERT: a row that fails does not keep the later rows from running.
        EXPECT_EQ(keyOfWindowKey(keysym, c.textFollows, key), c.gives);
        if (c.gives) {
            EXPECT_EQ(key.code, c.key.code);
            EXPECT_EQ(key.scan, c.key.scan);
            EXPECT_EQ(key.character, c.key.character);
        }
    }
}

} // namespace
