// What the program's signal handlers (installed at the start) offer the
// layers above: one cleanup that a signal ending the program runs first, and
// those signals held back for a step that must not be cut in two.
#pragma once

#include <csignal>

namespace signals {

// Called first by a signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), inside its handler: only calls safe there (unlink). nullptr for
// none.
void setCleanup(void (*cleanup)());

// How many times the program has been continued after a stop (Ctrl-Z,
// SIGTTIN, SIGTTOU, SIGSTOP) so far: a wait that was stopped tells by it that
// the user may have done other things at the terminal meanwhile.
unsigned continuations();

// While alive, the signals that end the program wait: one that comes
// meanwhile is taken when it is destroyed.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t before_;
};

} // namespace signals
