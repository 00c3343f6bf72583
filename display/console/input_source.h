// What the console offers the layers above it of standard input: the screen's
// driver takes keys from it itself while a chart is shown, and hands it work
// for the user's first pause. Standard input stays the console's: the bytes
// these take are gone for its reads, and what its reads leave is here.
#pragma once

#include "text/key_decoder.h"
#include "text/keys.h"

namespace input_source {

// Takes the next key, blocking; the program ends with run-time error 100 at
// the end of input. On a terminal, keys mode is on while it waits. A
// sequence that gives no key is dropped whole, and the next key taken.
Key takeKey(KeyBytes form);
// A key (single bytes) from the bytes already read from the terminal, if
// any. An ESC or a sequence not yet ended at the end waits a moment for each
// further byte of the sequence; a sequence that gives no key is dropped.
bool takeBufferedKey(Key& key);
// Reads what standard input has now, without blocking; false at its end with
// nothing left.
bool readAvailable();

// Ends the program with run-time error 100: "end of input", or the reason
// standard input could not be read.
[[noreturn]] void endOfInput();

// A task run once, the first time input is awaited that is not there yet:
// work that can be done while the user reads and types.
void whenIdle(void (*task)());

} // namespace input_source
