// For in-process tests and the fuzzer: the program's ends thrown instead of
// ending the process.
#pragma once

namespace test_seams {

// When set, every end of the program (normal, run-time error, interrupt)
// calls this with its exit code instead of ending the process, the exit hooks
// unrun; it must not return (it throws). A run-time error's report is
// written first, as without the seam.
using EndSeam = void (*)(int exitCode);
void setEndSeam(EndSeam seam);

// The end seam tests use: it throws the end's exit code as a ProgramEnded.
struct ProgramEnded {
    int exitCode;
};
[[noreturn]] inline void throwProgramEnded(int exitCode) {
    throw ProgramEnded{exitCode};
}

} // namespace test_seams
