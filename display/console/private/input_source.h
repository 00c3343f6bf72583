// Standard input as the console reads it: one buffer of bytes, taken as lines
// or decoded into keys (console/input_source.h). What a read leaves stays for
// the next one.
#pragma once

#include "console/input_source.h"

#include <string>
#include <string_view>

namespace input_source {

// Lines are read a byte at a time, never held whole: a line ends with LF,
// CR LF or CR, or at the end of input (a last line without a line end). A
// key's sequence in a line (ESC [ or ESC O and what follows, text/
// key_decoder.h) is dropped from it; a lone ESC stays.
//
// Starts the next line, blocking until a byte of it is there; false at the
// end of input with nothing left.
bool startLine();
// The next byte of the current line, blocking for it; -1 at the line's end,
// which stays.
int peekLineByte();
// Takes the byte peekLineByte gave.
void takeByte();
// The bytes of the current line already read, as many as are there together
// (blocking for one where none is): none at the line's end. A key's sequence
// typed into the line is dropped from it first, as by peekLineByte.
std::string_view lineBytes();
// Takes `count` of the bytes lineBytes gave.
void takeBytes(std::size_t count);
// Takes the line end the current line stands at (nothing at the end of input).
void takeLineEnd();
// The input is these bytes, then its end, instead of standard input: for
// test_seams::useInput (console/test_seams.h).
void useBytes(std::string_view bytes);

} // namespace input_source
