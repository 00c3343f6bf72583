#include "present/sdl/x11_watch.h"

#include "present/sdl/sdl_library.h"
#include "system/ends.h"

#include "system/lasting.h"

#include <dlfcn.h>
#include <string>

namespace {

struct WatchState {
    char programName[64] = "organclock";
    bool lost = false;
};
WatchState& watching() {
    return lasting<WatchState>();
}

// The display lost (its connection gone, or the window destroyed without a
// close request): the program ends with exit code 1 and a line saying so.
[[noreturn]] void displayLost(const char* why) {
    if (!watching().lost) {
        watching().lost = true;
        errorLine(std::string(watching().programName) + ": the display was lost (" + why + ")");
    }
    endProgram(1);
}

#if defined(SDL_VIDEO_DRIVER_X11)
extern "C" int onDisplayConnectionLost(Display*) {
    displayLost("its connection ended");
}

extern "C" int onDisplayError(Display*, XErrorEvent* error) {
    displayLost(error->error_code == BadWindow || error->error_code == BadDrawable
                    ? "the window was destroyed"
                    : "it reported an error");
}
#endif

} // namespace

namespace x11_watch {

void watch(std::string_view programName) {
    const std::size_t length = std::min(programName.size(), sizeof watching().programName - 1);
    programName.copy(watching().programName, length);
    watching().programName[length] = '\0';
#if defined(SDL_VIDEO_DRIVER_X11)
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using IoHandlerSetter = XIOErrorHandler (*)(XIOErrorHandler);
    using ErrorHandlerSetter = XErrorHandler (*)(XErrorHandler);
    auto setIo = reinterpret_cast<IoHandlerSetter>(::dlsym(xlib, "XSetIOErrorHandler"));
    auto setError = reinterpret_cast<ErrorHandlerSetter>(::dlsym(xlib, "XSetErrorHandler"));
    if (setIo != nullptr) {
        setIo(onDisplayConnectionLost);
    }
    if (setError != nullptr) {
        setError(onDisplayError);
    }
#endif
}

int connectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl().GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

bool lost() {
    return watching().lost;
}

} // namespace x11_watch
