#include "text/key_names.h"

#include <string>

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Keys with a modifier that give the program a key of their own, by the
// modifiers held and the key's name.
struct ModifiedKey {
    unsigned held;
    std::string_view name;
    Key key;
};

constexpr ModifiedKey modifiedKeys[] = {
    {modifiers::shift, "Tab", scanKey(15)},        {modifiers::ctrl, "ArrowLeft", scanKey(115)},
    {modifiers::ctrl, "ArrowRight", scanKey(116)}, {modifiers::ctrl, "ArrowUp", scanKey(141)},
    {modifiers::ctrl, "ArrowDown", scanKey(145)},  {modifiers::alt, "ArrowUp", scanKey(152)},
    {modifiers::alt, "ArrowLeft", scanKey(155)},   {modifiers::alt, "ArrowRight", scanKey(157)},
    {modifiers::alt, "ArrowDown", scanKey(160)},
};

constexpr NamedKey namedKeys[] = {
    {"Enter", {keys::enter, 0, 0}},
    {"Escape", {keys::esc, 0, 0}},
    {"Backspace", {keys::backspace, 0, 0}},
    {"Tab", {keys::tab, 0, 0}},
    {"Home", scanKey(keys::home)},
    {"ArrowUp", scanKey(keys::up)},
    {"PageUp", scanKey(keys::pageUp)},
    {"ArrowLeft", scanKey(keys::left)},
    {"ArrowRight", scanKey(keys::right)},
    {"End", scanKey(keys::end)},
    {"ArrowDown", scanKey(keys::down)},
    {"PageDown", scanKey(keys::pageDown)},
    {"Insert", scanKey(keys::insert)},
    {"Delete", scanKey(keys::del)},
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

bool namedKey(std::string_view name, unsigned held, Key& key) {
    for (const ModifiedKey& modified : modifiedKeys) {
        if (modified.held == held && modified.name == name) {
            key = modified.key;
            return true;
        }
    }
    held &= ~modifiers::shift;
    // Ctrl+Enter is Enter; with any other Ctrl or Alt a key gives nothing.
    if (held != 0 && !(held == modifiers::ctrl && name == "Enter")) {
        return false;
    }
    for (const NamedKey& named : namedKeys) {
        if (named.name == name) {
            key = named.key;
            return true;
        }
    }
    return false;
}
