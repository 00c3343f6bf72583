// Pieces of the console's output that its ends need.
#pragma once

#include <cstddef>

namespace output_sink {

struct WriteResult {
    bool ok;
    int error; // errno where not ok
};
// Writes all of it, retrying interrupted writes and waiting out a descriptor
// left non-blocking. Safe in a signal handler.
WriteResult writeAll(int fd, const char* data, std::size_t size);
// Writes the colour reset after coloured text, and whatever is pending.
void resetColour();
// Writes the colour reset at once, after coloured text; safe in a signal
// handler (what is pending stays unwritten).
void resetColourNow();

} // namespace output_sink
