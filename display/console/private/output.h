// What the console's input needs of its output.
#pragma once

namespace output_detail {

// For a wait for a line typed at the terminal: where the program was
// continued after a stop since its text last went out, and is in the front of
// its terminal again, the line being answered (the question) is written again
// as it was, on the line the shell left the cursor on; once for each stop.
void showOpenLineAfterStop();
// A line typed at the terminal was read: its line end, echoed there, ended
// the line being written.
void lineEndEchoed();

} // namespace output_detail
