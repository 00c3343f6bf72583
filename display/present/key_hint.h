// What the title says while the program waits on a picture, or on the text
// screen for a key of its own; and what a screen reader is told of the
// picture meanwhile.
#pragma once

#include <string_view>

// The keys that work where the program waits, for a presenter that offers
// buttons for them (a touch screen's): a sum of these.
namespace hint_keys {
inline constexpr unsigned none = 0;
inline constexpr unsigned leftRight = 1; // Left and Right move a highlight
inline constexpr unsigned upDown = 2;    // Up and Down move a highlight
inline constexpr unsigned enter = 4;
inline constexpr unsigned esc = 8;
inline constexpr unsigned any = 16; // any key at all, none with a use of its own
} // namespace hint_keys

// The keys that work while the program waits, for the title ("Esc: end"),
// and the same keys as hint_keys; cleared when graphics close. On the text
// screen the title names the presenter's own keys after it
// (present/presenter.h).
void setKeyHint(std::string_view hint, unsigned keys);

// For a presenter that reads the screen aloud (present/presenter.h), never
// in a title: what the picture shown is ("the year chart of 2000"), and the
// organ highlighted on it, as drawn and by name ("+TR, triple burner");
// empty for none. Both are cleared when graphics close.
void setPictureWords(std::string_view words);
void setHighlightWords(std::string_view words);
