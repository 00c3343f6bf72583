#include "present/sdl/x11_watch.h"

#include "present/sdl/sdl_library.h"
#include "system/ends.h"

#include "system/lasting.h"

#include <dlfcn.h>
#include <string>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using GeometryGetter = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                  unsigned int*, unsigned int*, unsigned int*);
using ErrorTextGetter = int (*)(Display*, int, char*, int);

// An X error as the display reported it: which request it refused.
struct XErrorSeen {
    int code = 0;
    int request = 0;
    int minor = 0;
};
#endif

struct WatchState {
    char programName[64] = "organclock";
    bool lost = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    GeometryGetter getGeometry = nullptr;
    ErrorTextGetter getErrorText = nullptr;
    // The errors since the last settle(): the first of them, and whether one
    // named a window or drawable that does not exist (the program's own
    // window may be gone).
    bool errorSeen = false;
    XErrorSeen firstError;
    bool windowInDoubt = false;
    // While the window is looked for: the serial of that request, whose
    // error only says that the window is gone; 0 otherwise.
    unsigned long probeSerial = 0;
    bool errorTold = false; // the one line on standard error was written
#endif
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

// Xlib calls this in the middle of SDL's calls, where no request may be made:
// the error is noted, and settle() looks at it once SDL's call is over. An
// error alone is no loss of the display: the display refused one request (one
// that raced a change of the window, or named another client's window that is
// gone) and takes the next.
extern "C" int onDisplayError(Display*, XErrorEvent* error) {
    if (watching().probeSerial != 0 && error->serial >= watching().probeSerial) {
        return 0; // the window looked for is not there: the probe's caller sees it
    }
    if (!watching().errorSeen) {
        watching().errorSeen = true;
        watching().firstError = {error->error_code, error->request_code, error->minor_code};
    }
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        watching().windowInDoubt = true;
    }
    return 0;
}

// Whether the window is still there, asked of the display.
bool windowExists(Display* display, Window window) {
    if (watching().getGeometry == nullptr) {
        return true;
    }
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    watching().probeSerial = NextRequest(display);
    const Status found =
        watching().getGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    watching().probeSerial = 0;
    return found != 0;
}

// The error's name as Xlib gives it, e.g. "BadWindow (invalid Window parameter)".
std::string errorName(Display* display, int code) {
    char text[128] = "";
    if (watching().getErrorText != nullptr) {
        watching().getErrorText(display, code, text, sizeof text);
    }
    return text[0] != '\0' ? std::string(text) : "X error " + std::to_string(code);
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
    watching().getGeometry = reinterpret_cast<GeometryGetter>(::dlsym(xlib, "XGetGeometry"));
    watching().getErrorText = reinterpret_cast<ErrorTextGetter>(::dlsym(xlib, "XGetErrorText"));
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

void settle(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!watching().errorSeen || watching().lost) {
        return;
    }
    const XErrorSeen error = watching().firstError;
    const bool inDoubt = watching().windowInDoubt;
    watching().errorSeen = false;
    watching().windowInDoubt = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl().GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    if (inDoubt && !windowExists(display, info.info.x11.window)) {
        displayLost("the window was destroyed");
    }
    if (!watching().errorTold) {
        watching().errorTold = true;
        errorLine(std::string(watching().programName) + ": the display refused a request (" +
                  errorName(display, error.code) + ", request " + std::to_string(error.request) +
                  "." + std::to_string(error.minor) + "); the program goes on");
    }
#else
    (void)window;
#endif
}

bool lost() {
    return watching().lost;
}

} // namespace x11_watch
