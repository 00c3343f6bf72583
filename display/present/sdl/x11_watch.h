// The X display under SDL's window: its connection's descriptor, so that a
// wait sleeps until the display has something to say, and handlers for its
// loss, which end the program with exit code 1 and one line saying so
// (Xlib's own would end it with exit() and several lines). The display is
// lost when its connection ends or the window is gone; an error it reports
// about a request is told once on standard error, and the run goes on.
#pragma once

#include <string_view>

struct SDL_Window;

namespace x11_watch {

// Sets the handlers (Xlib is SDL's, loaded with it).
void watch(std::string_view programName);
// The display connection's descriptor for `window`; -1 where SDL gives none.
int connectionFd(SDL_Window* window);
// Takes the display's errors since the last call; called after SDL's calls,
// where requests may be made. One that leaves `window` gone is the display
// lost (the program ends); the first other one is told on standard error.
void settle(SDL_Window* window);
// Whether the display was lost (no SDL call may reach it any more).
bool lost();

} // namespace x11_watch
