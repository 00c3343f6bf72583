// The keys without a character of their own, by name, and the keys they give
// the program as the PC gives them: one table for every way keys arrive (the
// window's, the page's, the terminal's sequences). Names are the browsers'
// (KeyboardEvent.key): "Enter", "Escape", "Backspace", "Tab", "ArrowUp",
// "Home", "F1", ...
#pragma once

#include "text/keys.h"

#include <string_view>

// Modifier keys held with a key, as a set of bits.
namespace modifiers {
inline constexpr unsigned shift = 1;
inline constexpr unsigned ctrl = 2;
inline constexpr unsigned alt = 4;
} // namespace modifiers

// The key `name` pressed with `held` modifiers gives; false where it gives
// the program nothing. Shift+Tab, Ctrl+arrows and Alt+arrows have codes of
// their own, Ctrl+Enter is Enter; otherwise Shift changes nothing of these
// keys, and with Ctrl or Alt a key gives nothing. F12 gives nothing: it is
// the window's own key (it saves the picture).
bool namedKey(std::string_view name, unsigned held, Key& key);
