// The text console: prompts and coloured text, answers and keys; the ends of
// the program come with it (system/ends.h).
//
// Text goes to standard output, or to the text screen of the window where the
// whole run is in the window. Input keeps one line buffer. A read that needs a
// line takes the next line of input; what a read leaves of it stays pending
// for the next read. On a terminal lines come with the terminal's own editing
// and echo; keys are read in non-canonical mode, one at a time. In the window
// lines are typed key by key, echoed on the text screen.
#pragma once

#include "system/ends.h" // the ends of the program

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Output.
void writeText(std::string_view text);
void writeLine(std::string_view text = {});
void writeInt(long value, int width = 0);
// Colour of the console text written after the call (palette 0..15).
void textColor(int colour);
void flushConsole();

// Input. Each ends the program with run-time error 100 at the end of input,
// and the number reads with 106 for a malformed number.
int16_t readNumber();        // rest of the line stays pending
int16_t readNumberAndLine(); // then discards the rest of the line
double readReal();           // rest of the line stays pending
// The same number reads for a program that asks again after a malformed
// answer: where the answer is not a well-formed number (an integer beyond 32
// bits, a real beyond the largest one included) they take it with the rest of
// its line and give none, where the reads above end the program with 106.
// With `clockTime` the real may also be a time of day written H:MM or H,MM
// (exactly two digits after the mark), read as H.MM.
std::optional<int16_t> tryReadNumber();
std::optional<int16_t> tryReadNumberAndLine();
std::optional<double> tryReadReal(bool clockTime);
// A question's number answer read into `value`, as the reads above: without
// `askAgain` as readNumber (readNumberAndLine, readReal), with it as the
// try reads, a time of day taken too; false where no answer was taken.
bool readNumberAnswer(int16_t& value, bool askAgain);
bool readNumberAndLineAnswer(int16_t& value, bool askAgain);
bool readTimeAnswer(double& value, bool askAgain);
// The characters up to the line end, which stays pending; the first `maxChars`
// are kept (a UTF-8 character is counted whole, never cut: a lead byte and the
// continuation bytes it announces; any other byte counts as one).
std::string readText(std::size_t maxChars);
char readChar();    // next character of the line, 13 at its end
void discardLine(); // up to and including the next line end
int readKey();      // one key; keys without a character give 0, then the scan code
