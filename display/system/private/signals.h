// The program's signal handlers, installed once at the start.
#pragma once

namespace signals {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT put the terminal back and end the
// program as the signal would; Ctrl-Z (SIGTSTP), SIGTTIN and SIGTTOU leave
// the terminal as it was found while the program is stopped (its modes, and
// the console's colour reset) and keys mode comes back when it is continued
// in the foreground (SIGCONT). A signal
// ignored when the program started stays ignored. SIGPIPE is ignored: a
// closed pipe is a failed write.
void install();

} // namespace signals
