// What the title says while the program waits on a picture.
#pragma once

#include <string_view>

// The keys that work while the program waits on a picture, for the title
// ("Esc: end"); cleared when graphics close.
void setKeyHint(std::string_view hint);
