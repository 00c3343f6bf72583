// Seams for in-process tests and the fuzzer: the console's input from a buffer
// and the program's ends thrown instead of ending the process.
#pragma once

#include <string_view>

namespace test_seams {

// Forgets everything read so far; the input is these bytes, then its end.
void useInput(std::string_view bytes);

// When set, every end of the program (normal, run-time error, interrupt)
// calls this with its exit code instead of ending the process; it must not
// return (it throws).
using EndSeam = void (*)(int exitCode);
void setEndSeam(EndSeam seam);

} // namespace test_seams
