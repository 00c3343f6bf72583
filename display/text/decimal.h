// Integers as the console and the printer write them.
#pragma once

#include <string>

// Appends the decimal digits of `value` ("-" for negatives), filled on the left
// with blanks to `width` characters; width 0 adds no blanks.
void appendInt(std::string& text, long value, int width);
