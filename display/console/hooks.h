// What the console calls of the layers above it: the hooks the screen's
// driver hands it in one call, where keys and typed lines come from, what
// happens at the start of every input operation, what waits for standard
// input, and where text goes; and the tasks of the other layers at the start
// of every input operation. The console knows nothing else of the screen.
// (What the console offers them the other way, of standard input, is
// console/input_source.h.)
#pragma once

#include "text/keys.h"

class TextScreen;

namespace console_hooks {

struct Hooks {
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
    // When set, called instead of waiting on standard input alone: returns
    // once it is readable (or at its end), keeping the screen meanwhile.
    void (*waitForInput)() = nullptr;
    // Text written goes to this text screen instead of standard output.
    TextScreen* textScreen = nullptr;
    // When set, called every few milliseconds while an input operation's
    // start waits on something else than input (the print service taking a
    // job): shows what changed and answers the user's requests, without
    // blocking.
    void (*keepScreen)() = nullptr;
};

// Takes a copy of `hooks`; what was written before goes out first. The
// default hooks: lines and keys from standard input, text to standard
// output, nothing called.
void set(const Hooks& hooks);
const Hooks& current();

// Work of a layer above at the start of every input operation, after
// beforeRead, whether or not the operation's input is there already (the
// printer hands over each table's job there). Apart from the hooks above:
// set() leaves it alone. Added at the program's start; a task added again
// runs once.
void addInputStart(void (*task)());
// For such a task while it waits: the current hooks' keepScreen, if any.
void keepScreen();

} // namespace console_hooks
