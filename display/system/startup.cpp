#include "system/startup.h"

#include "system/os.h"
#include "system/private/signals.h"
#include "system/terminal.h"

#include "system/lasting.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A library that ends the program with exit() still leaves the terminal as
// it was found.
extern "C" void restoreAtExit() {
    terminal::restore();
}

struct StartState {
    bool started = false;
};

} // namespace

void startSystem() {
    if (lasting<StartState>().started) {
        return;
    }
    lasting<StartState>().started = true;
#ifndef __EMSCRIPTEN__ // a page or node starts no program with descriptors closed
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = os::calls.open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                os::calls.close(opened);
            }
        }
    }
#endif
    signals::install();
    std::atexit(restoreAtExit);
}
