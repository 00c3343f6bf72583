// The text console: prompts and coloured text on standard output, answers and
// keys from standard input, and the ends of the program.
//
// Input keeps one line buffer. A read that needs a line takes the next line of
// input; what a read leaves of it stays pending for the next read. On a
// terminal lines come with the terminal's own editing and echo; keys are read
// in non-canonical mode, one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Output.
void writeText(std::string_view text);
void writeLine(std::string_view text = {});
void writeInt(long value, int width = 0);
// Appends the decimal digits of `value` ("-" for negatives), filled on the left
// with blanks to `width` characters; width 0 adds no blanks. Console and
// printer write integers this way.
void appendInt(std::string& text, long value, int width);
// Colour of the console text written after the call (palette 0..15).
void textColor(int colour);
void flushConsole();

// Input. Each ends the program with run-time error 100 at the end of input,
// and the number reads with 106 for a malformed number.
int16_t readNumber();        // rest of the line stays pending
int16_t readNumberAndLine(); // then discards the rest of the line
double readReal();           // rest of the line stays pending
// The characters up to the line end, which stays pending; the first `maxChars`
// are kept (UTF-8 characters are counted whole, never cut).
std::string readText(std::size_t maxChars);
char readChar();    // next character of the line, 13 at its end
void discardLine(); // up to and including the next line end
int readKey();      // one key; keys without a character give 0, then the scan code

// The ends of the program. Each leaves the terminal as it was found.
[[noreturn]] void endProgram(int exitCode);
// Writes "Runtime error N" (and a line saying why) on standard error.
[[noreturn]] void runtimeError(int errorNumber, std::string_view detail = {});
// Ends the program as the signal would: exit code 128 + the signal number.
[[noreturn]] void interruptProgram(int signalNumber);

// Functions registered here run on every end of the program that is not a
// signal (normal, run-time error, interruptProgram), most recent first.
using ExitHook = void (*)();
void addExitHook(ExitHook hook);

namespace console_detail {
// What the graphics layer hands the console while graphics are on.
struct Key {
    int code; // character code, or 0 for a key without a character
    int scan; // scan code of a key without a character
};
struct GraphicsInput {
    // Called at the start of every input read (key read, line read, discard line).
    void (*beforeRead)();
    // When set, keys and typed lines come from here instead of standard input:
    // blocks until a key arrives (window or terminal). Lines are collected from
    // these keys until Enter, unshown.
    Key (*nextKey)();
    // When set, called before the console blocks reading standard input; returns
    // once standard input is readable (or at its end), handling window events
    // meanwhile.
    void (*waitForInput)();
};
// Installed by InitGraph, removed (nullptr) by CloseGraph.
void setGraphicsInput(const GraphicsInput* hooks);

// A task run once, the first time the console waits for input that is not
// there yet: work that can be done while the user reads and types.
void setIdleTask(void (*task)());

bool inputIsTerminal();
// Terminal keys mode: non-canonical, no echo, signals on. Off restores the
// terminal as it was found. Does nothing when standard input is no terminal.
void setTerminalKeyMode(bool on);
// Reads what standard input has now, without blocking; false at its end.
bool readAvailableInput();
// Decodes one key from the bytes of standard input already read, if any.
// A lone ESC at the end waits `escWaitMs` for the rest of a sequence.
bool takeBufferedKey(Key& key, int escWaitMs);
} // namespace console_detail
