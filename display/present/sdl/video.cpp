#include "present/sdl/video.h"

#include "present/sdl/sdl_library.h"
#include "present/sdl/x11_watch.h"

#include "system/lasting.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct VideoState {
    int started = -1; // -1 not tried yet, 0 failed, 1 running
    std::string failure;
};
VideoState& video() {
    return lasting<VideoState>();
}

// DISPLAY's value in quotes, as it can be shown on a terminal: a byte that is
// no printable ASCII (no display's name has one) as "?", at most 64 of them.
std::string quotedDisplay() {
    const std::string_view name = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    std::string quoted = "\"";
    for (const char c : name.substr(0, 64)) {
        quoted += c >= 0x20 && c < 0x7f ? c : '?';
    }
    quoted += name.size() > 64 ? "...\"" : "\"";
    return quoted;
}

} // namespace

namespace sdl_video {

bool start(std::string_view programName) {
    if (video().started >= 0) {
        return video().started == 1;
    }
    video().started = 0;
    // Without a display named there is none to open: SDL is not even loaded.
    if (std::string why = missingDisplay(); !why.empty()) {
        video().failure = std::move(why);
        return false;
    }
    if (!loadSdl()) {
        video().failure = "the SDL 2 library (libSDL2-2.0.so.0) cannot be loaded";
        return false;
    }
    // SDL hands the title to the display through the C library's character
    // locale: one that reads UTF-8, or the key hints' dash never arrives.
    const char* locale = std::setlocale(LC_CTYPE, "");
    if (locale == nullptr || std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    // The console owns the signals.
    sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a Wayland compositor named, SDL's probe for one only prints
    // complaints: ask X11 alone, unless SDL_VIDEODRIVER chooses.
    const bool x11Alone =
        std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    if (x11Alone) {
        sdl().SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // SDL says only "x11 not available" where the display DISPLAY names
        // cannot be opened (no X server there, or one that refuses the
        // program).
        const char* why = sdl().GetError();
        video().failure =
            x11Alone && std::strcmp(why, "x11 not available") == 0
                ? "the display " + quotedDisplay() + " named by DISPLAY cannot be opened"
                : std::string("no display can be opened (") + why + ")";
        sdl().Quit();
        return false;
    }
    const char* driver = sdl().GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        video().failure =
            std::string("SDL's video driver ") + (driver ? driver : "(none)") + " shows no window";
        sdl().Quit();
        return false;
    }
    // X11 shows a window surface through shared memory; keep OpenGL out of it.
    if (std::strcmp(driver, "x11") == 0) {
        sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        x11_watch::watch(programName);
    }
    video().started = 1;
    return true;
}

std::string missingDisplay() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return {};
}

const std::string& failure() {
    return video().failure;
}

void shutdown() {
    if (sdl().WasInit != nullptr && !x11_watch::lost() && sdl().WasInit(SDL_INIT_VIDEO) != 0) {
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        sdl().Quit();
    }
}

bool lost() {
    return x11_watch::lost();
}

} // namespace sdl_video
