// For in-process tests and the fuzzer: the console's input from a buffer.
#pragma once

#include <string_view>

namespace test_seams {

// Forgets everything read so far; the input is these bytes, then its end.
void useInput(std::string_view bytes);

} // namespace test_seams
