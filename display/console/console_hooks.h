// What the screen hands the console: where keys and typed lines come from,
// what happens at the start of every input operation, where text goes, and
// how a run-time error is shown. Set by the presenters' driver; the console
// knows nothing else of the screen.
#pragma once

#include "text/keys.h"

#include <string_view>

class TextScreen;

namespace console_hooks {

struct Input {
    // Called at the start of every input operation (read number, read text,
    // read character, discard line, read key).
    void (*beforeRead)() = nullptr;
    // When set, keys and typed lines come from here instead of standard input;
    // blocks until a key arrives.
    Key (*nextKey)() = nullptr;
    // Typed lines are echoed on the text screen as they are taken.
    bool echo = false;
    // Keys are bytes from the terminal: a byte that types no character of its
    // own (a piece of a UTF-8 character, a control code) still goes into the
    // line, as the terminal would have put it there.
    bool rawBytes = false;
    // A line read starts (true) or stops (false) waiting for keys: the cursor.
    void (*lineWait)(bool waiting) = nullptr;
};
// nullptr: lines and keys from standard input, nothing called.
void setInput(const Input* input);

// Text written goes to the text screen instead of standard output (nullptr:
// standard output again).
void setTextScreen(TextScreen* screen);
TextScreen* textScreen();

// Shows a run-time error's report on the screen before the program ends; set
// where the screen is the window's.
void setErrorScreen(void (*show)(std::string_view report));

} // namespace console_hooks
