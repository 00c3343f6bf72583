/*
 * Turns a browser key name into the key the programs read, by a linear search of one constant
 * table. The modifier prefixes are part of a row's name, so each combination needs a row of its
 * own, and one without a row gives no key. A row holds either a code or a scan code.
 */
#include "key_names.h"

namespace {

// Scan codes of the PC's keys with a modifier, beside those of keys.h.
constexpr int shiftTab = 15;
// Not a fixed step from the plain arrows: left goes from 75 to 115, right from 77 to 116.
constexpr int ctrlLeft = 115;
constexpr int ctrlRight = 116;
constexpr int ctrlUp = 141;
constexpr int ctrlDown = 145;
constexpr int altUp = 152;
constexpr int altLeft = 155;
constexpr int altRight = 157;
constexpr int altDown = 160;

struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr Key codeKey(int code) {
    return {code, 0, 0};
}

// F2 to F10 count up from keys::f1 (F10 is 59 + 9 = 68); F11 is 133, outside that run, so it has
// its own constant.
constexpr NamedKey namedKeys[] = {
    {"Enter", codeKey(keys::enter)},
    {"Shift+Enter", codeKey(keys::enter)},
    {"Escape", codeKey(keys::esc)},
    {"Shift+Escape", codeKey(keys::esc)},
    {"Backspace", codeKey(keys::backspace)},
    {"Shift+Backspace", codeKey(keys::backspace)},
    {"Tab", codeKey(keys::tab)},
    {"Shift+Tab", scanKey(shiftTab)},
    {"Home", scanKey(keys::home)},
    {"End", scanKey(keys::end)},
    {"PageUp", scanKey(keys::pageUp)},
    {"PageDown", scanKey(keys::pageDown)},
    {"Insert", scanKey(keys::insert)},
    {"Delete", scanKey(keys::del)},
    // Shift does not change the arrows.
    {"ArrowUp", scanKey(keys::up)},
    {"ArrowDown", scanKey(keys::down)},
    {"ArrowLeft", scanKey(keys::left)},
    {"ArrowRight", scanKey(keys::right)},
    {"Shift+ArrowUp", scanKey(keys::up)},
    {"Shift+ArrowDown", scanKey(keys::down)},
    {"Shift+ArrowLeft", scanKey(keys::left)},
    {"Shift+ArrowRight", scanKey(keys::right)},
    {"Ctrl+ArrowUp", scanKey(ctrlUp)},
    {"Ctrl+ArrowDown", scanKey(ctrlDown)},
    {"Ctrl+ArrowLeft", scanKey(ctrlLeft)},
    {"Ctrl+ArrowRight", scanKey(ctrlRight)},
    {"Alt+ArrowUp", scanKey(altUp)},
    {"Alt+ArrowDown", scanKey(altDown)},
    {"Alt+ArrowLeft", scanKey(altLeft)},
    {"Alt+ArrowRight", scanKey(altRight)},
    {"F1", scanKey(keys::f1)},
    {"F2", scanKey(keys::f1 + 1)},
    {"F3", scanKey(keys::f1 + 2)},
    {"F4", scanKey(keys::f1 + 3)},
    {"F5", scanKey(keys::f1 + 4)},
    {"F6", scanKey(keys::f1 + 5)},
    {"F7", scanKey(keys::f1 + 6)},
    {"F8", scanKey(keys::f1 + 7)},
    {"F9", scanKey(keys::f1 + 8)},
    {"F10", scanKey(keys::f1 + 9)},
    {"F11", scanKey(keys::f11)},
};

} // namespace

// The whole name must match, case included; on false `key` keeps its old value.
bool keyOfName(std::string_view name, Key& key) {
    for (const NamedKey& named : namedKeys) {
        if (named.name == name) {
            key = named.key;
            return true;
        }
    }
    return false;
}
