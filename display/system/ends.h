// The ends of the program: a normal end, a run-time error, an interrupt. Each
// runs the exit hooks once and leaves the terminal as it was found; so does a
// signal (system/signals.h) as far as a signal handler can.
//
// Lines on standard error go through errorLine, which writes what the
// console's output holds first, so that both appear in the order written.
#pragma once

#include <string_view>

// Every run-time error by its number, the program's exit code at its end.
enum class RuntimeError : int {
    endOfInput = 100,      // the input ended where an answer or key was awaited
    outputFailed = 101,    // standard output cannot be written
    malformedNumber = 106, // an answer that is not a well-formed number
    printingFailed = 160,  // the print service did not take a job
};

[[noreturn]] void endProgram(int exitCode);
// Writes "Runtime error N" (and a line saying why) on standard error, and on
// the screen where the screen is the window's, then ends with exit code N.
[[noreturn]] void runtimeError(RuntimeError error, std::string_view detail = {});
// The report of runtimeError alone; the program goes on.
void reportRuntimeError(RuntimeError error, std::string_view detail);
// Ends the program as the signal would: exit code 128 + the signal number.
[[noreturn]] void interruptProgram(int signalNumber);

// Functions registered here run on every end of the program that is not a
// signal (normal, run-time error, interruptProgram), most recent first. Each
// gets the exit code so far and returns the one to end with. A hook added
// again keeps its first place and runs once. There are at most 8: a ninth
// ends the program at once (abort), with a line saying so.
using ExitHook = int (*)(int exitCode);
void addExitHook(ExitHook hook);

// What the ends need of the console's output, handed over in one call.
struct OutputHooks {
    // Writes what is pending: before every line on standard error, and at
    // every end before the exit hooks.
    void (*flush)() = nullptr;
    // Writes the colour reset after coloured text, and what is pending: at
    // every end, after the exit hooks.
    void (*resetColour)() = nullptr;
    // The colour reset alone, at once; safe in a signal handler.
    void (*resetColourNow)() = nullptr;
};
void setOutputHooks(const OutputHooks& hooks);

// Shows a run-time error's report on the screen before the program ends; set
// where the screen is the window's.
void setReportScreen(void (*show)(std::string_view report));

// One line (a line end is added) on standard error, after what the console's
// output holds.
void errorLine(std::string_view text);

namespace ends_detail {
// For the signal handlers: the colour reset at once, where there is one.
void resetColourNow();
} // namespace ends_detail
