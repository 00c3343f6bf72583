// What the title says while the program waits on a picture, or on the text
// screen for a key of its own.
#pragma once

#include <string_view>

// The keys that work while the program waits, for the title ("Esc: end");
// cleared when graphics close. On the text screen the title names the
// presenter's own keys after it (present/presenter.h).
void setKeyHint(std::string_view hint);
