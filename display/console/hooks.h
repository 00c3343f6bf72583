// What the screen's driver hands the console, in one call: where keys and
// typed lines come from, what happens at the start of every input operation,
// what waits for standard input, and where text goes. The console knows
// nothing else of the screen.
#pragma once

#include "text/key_decoder.h"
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
};

// Takes a copy of `hooks`; what was written before goes out first. The
// default hooks: lines and keys from standard input, text to standard
// output, nothing called.
void set(const Hooks& hooks);
const Hooks& current();

// What the driver may take from standard input itself, while a chart is shown:
// a key from the bytes already read from the terminal, if any (an ESC or a
// sequence not yet ended at the end waits a moment for each further byte; a
// sequence that gives no key is dropped);
bool takeBufferedKey(Key& key);
// what standard input has now, read without blocking; false at its end with
// nothing left;
bool readAvailable();
// the next key, blocking; the program ends with run-time error 100 at the
// end of input;
Key takeInputKey(KeyBytes form);
// the program's end with run-time error 100 where standard input has nothing
// more: "end of input", or why it could not be read.
[[noreturn]] void endOfInput();

// A task run once, the first time input is awaited that is not there yet:
// work that can be done while the user reads and types.
void whenIdle(void (*task)());

} // namespace console_hooks
