#include "system/startup.h"

#include "system/os.h"
#include "system/private/signals.h"
#include "system/terminal.h"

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

} // namespace

void startSystem() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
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
