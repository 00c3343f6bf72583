/*
 * Looks a key up in one constant table by its name together with the exact set of modifiers held.
 * A search that fails with Shift held is repeated without it, so the table has a Shift row only
 * where Shift gives another code. What neither search finds gives no key, and the caller's `key`
 * stays as it was.
 */
#include "text/key_names.h"

namespace {

struct NamedKey {
    std::string_view name;
    unsigned held; // the modifiers it is pressed with
    Key key;
};

using namespace modifiers;

// A name has one row for each modifier set that gives a key; the first match wins, so a second row
// for the same pair would have no effect. F2..F10 count up from F1: F5 is 59 + 4 = 63. F11 lies
// outside that run.
constexpr NamedKey namedKeys[] = {
    {"Enter", 0, {keys::enter, 0, 0}},
    {"Enter", ctrl, {keys::enter, 0, 0}},
    {"Escape", 0, {keys::esc, 0, 0}},
    {"Backspace", 0, {keys::backspace, 0, 0}},
    {"Tab", 0, {keys::tab, 0, 0}},
    {"Tab", shift, scanKey(keys::shiftTab)},
    {"Home", 0, scanKey(keys::home)},
    {"ArrowUp", 0, scanKey(keys::up)},
    {"PageUp", 0, scanKey(keys::pageUp)},
    {"ArrowLeft", 0, scanKey(keys::left)},
    {"ArrowRight", 0, scanKey(keys::right)},
    {"End", 0, scanKey(keys::end)},
    {"ArrowDown", 0, scanKey(keys::down)},
    {"PageDown", 0, scanKey(keys::pageDown)},
    {"Insert", 0, scanKey(keys::insert)},
    {"Delete", 0, scanKey(keys::del)},
    {"F1", 0, scanKey(keys::f1)},
    {"F2", 0, scanKey(keys::f1 + 1)},
    {"F3", 0, scanKey(keys::f1 + 2)},
    {"F4", 0, scanKey(keys::f1 + 3)},
    {"F5", 0, scanKey(keys::f1 + 4)},
    {"F6", 0, scanKey(keys::f1 + 5)},
    {"F7", 0, scanKey(keys::f1 + 6)},
    {"F8", 0, scanKey(keys::f1 + 7)},
    {"F9", 0, scanKey(keys::f1 + 8)},
    {"F10", 0, scanKey(keys::f1 + 9)},
    {"F11", 0, scanKey(keys::f11)},
    {"ArrowLeft", ctrl, scanKey(keys::ctrlLeft)},
    {"ArrowRight", ctrl, scanKey(keys::ctrlRight)},
    {"ArrowUp", ctrl, scanKey(keys::ctrlUp)},
    {"ArrowDown", ctrl, scanKey(keys::ctrlDown)},
    {"ArrowUp", alt, scanKey(keys::altUp)},
    {"ArrowLeft", alt, scanKey(keys::altLeft)},
    {"ArrowRight", alt, scanKey(keys::altRight)},
    {"ArrowDown", alt, scanKey(keys::altDown)},
};

const NamedKey* find(std::string_view name, unsigned held) {
    for (const NamedKey& named : namedKeys) {
        if (named.name == name && named.held == held) {
            return &named;
        }
    }
    return nullptr;
}

} // namespace

bool namedKey(std::string_view name, unsigned held, Key& key) {
    // A key with Shift that has no code of its own gives what it gives without.
    const NamedKey* named = find(name, held);
    // Ctrl+Shift+ArrowLeft is held 3: no row has it, then 3 & ~1 = 2 finds Ctrl+ArrowLeft, 115.
    // Shift+Tab has its own row and does not get here.
    if (named == nullptr && (held & shift) != 0) {
        named = find(name, held & ~shift);
    }
    if (named == nullptr) {
        return false;
    }
    key = named->key;
    return true;
}
