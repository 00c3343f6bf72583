// Standard input as the console reads it: one buffer of bytes, taken as lines
// or decoded into keys. What a read leaves stays for the next one.
#pragma once

#include "key_decoder.h"

#include <string>

namespace input_source {

// Takes the next line, without its line end (LF, CR LF or CR); blocks until
// one is there. False at the end of input with nothing left; a last line
// without a line end is a line.
bool takeLine(std::string& line);
// Takes the next key, blocking; the program ends with run-time error 100 at
// the end of input. On a terminal, keys mode is on while it waits.
Key takeKey(KeyBytes form);
// A key from the bytes already read, if any. A lone ESC at the end waits
// `escWaitMs` for the rest of a sequence.
bool takeBufferedKey(Key& key, int escWaitMs, KeyBytes form);
// Reads what standard input has now, without blocking; false at its end with
// nothing left.
bool readAvailable();

// When set, called instead of waiting on standard input alone: returns once
// it is readable (or at its end), keeping the window meanwhile.
void setWaitHook(void (*wait)());
// A task run once, the first time input is awaited that is not there yet:
// work that can be done while the user reads and types.
void setIdleTask(void (*task)());

} // namespace input_source
