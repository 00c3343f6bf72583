// The keys the page hands the program by name: the browser's names of the
// keys without a character (KeyboardEvent.key), with the modifiers held as
// prefixes in the order Ctrl+, Alt+, Shift+ ("Shift+Tab", "Ctrl+ArrowLeft",
// "Alt+ArrowUp"), and the key each gives, as the PC's keyboard gives it: a
// control key's code (Enter, Esc, Backspace, Tab), or code 0 and a scan code.
#pragma once

#include "keys.h"

#include <string_view>

// The key named `name`; false for a name that gives the programs no key (a
// character, F12, a modifier the PC gives no code for).
bool keyOfName(std::string_view name, Key& key);
