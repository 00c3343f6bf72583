/*
 * Shows a program's palette picture in an SDL window and collects the keys typed there. The state
 * lives in file-level variables: open keeps a pointer to the caller's pixels, markChanged flags
 * new drawing, and show scales the pixels onto the window surface and sets when the next frame may
 * follow. Events are read in handleEvents, which runs from markChanged, refresh and wait; it
 * queues keys for takeKey and flags lost content for the next showing. A window must be open
 * before anything is shown, and shutdown comes last.
 */
#include "window.h"

#include "cp866.h"
#include "graph.h"
#include "png_picture.h"
#include "sdl_library.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <poll.h>
#include <string>

namespace {

using console_detail::Key;

SDL_Window* sdlWindow = nullptr;
// Borrowed from the caller of open and read again at each showing, so the pixels must stay alive
// while the window is open.
const uint8_t* picture = nullptr;
std::string name = "organclock";
int connectionFd = -1; // the display connection's descriptor, -1 where SDL gives none

bool changed = false;   // the picture changed since it was last shown
bool needsShow = false; // the window lost its content (expose, resize)
int64_t frameNs = 1'000'000'000 / 60;
int64_t nextShowAt = 0;
int64_t titleRestoreAt = 0; // when a message in the title gives way to the name; 0 none

bool collectKeys = false;
std::deque<Key> keys;

SDL_Surface* converted = nullptr; // for window surfaces of other formats

// A cheap clock: drawing looks at it with every operation.
int64_t nowNs() {
    // A monotonic clock keeps the frame and title deadlines right when the wall clock is set.
    timespec ts{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The picture scaled by `scale` into 32-bit pixels at `dst`.
void drawScaled(uint8_t* dst, int pitch, int scale, const uint32_t (&colours)[16]) {
    // At scale 2 a row holds 640 * 2 * 4 = 5120 bytes. The pitch may be larger, so rows are
    // reached by adding the pitch, while only the pixels are copied.
    const std::size_t rowBytes = static_cast<std::size_t>(screenWidth * scale) * 4;
    for (int y = 0; y < screenHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst);
        const uint8_t* src = picture + static_cast<std::size_t>(y) * screenWidth;
        for (int x = 0; x < screenWidth; ++x) {
            uint32_t c = colours[src[x] & 15];
            for (int k = 0; k < scale; ++k) {
                *row++ = c;
            }
        }
        uint8_t* first = dst;
        dst += pitch;
        // The first row was expanded pixel by pixel; the remaining scale - 1 rows are copies of
        // it.
        for (int k = 1; k < scale; ++k) {
            std::memcpy(dst, first, rowBytes);
            dst += pitch;
        }
    }
}

void mapColours(const SDL_PixelFormat* format, uint32_t (&colours)[16]) {
    for (int i = 0; i < 16; ++i) {
        colours[i] =
            sdl.MapRGB(format, screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue);
    }
}

void show() {
    // The flags and the next time are set before anything can fail, so a window without a surface
    // is not tried again at every drawing operation.
    changed = false;
    needsShow = false;
    nextShowAt = nowNs() + frameNs;
    SDL_Surface* surface = sdl.GetWindowSurface(sdlWindow);
    if (surface == nullptr) {
        return;
    }
    // A 1920x1080 surface allows factors 3 and 2, so the scale is 2, the picture 1280x960, left
    // 320 and top 60. A window smaller than the picture still gets 1.
    const int scale = std::max(1, std::min(surface->w / screenWidth, surface->h / screenHeight));
    const int w = screenWidth * scale;
    const int h = screenHeight * scale;
    const int left = (surface->w - w) / 2;
    const int top = (surface->h - h) / 2;

    const uint32_t black = sdl.MapRGB(surface->format, 0, 0, 0);
    // Only the strips around the picture are painted. Those above and below take the full width
    // and those at the sides only the picture's height, so no corner is painted twice.
    SDL_Rect borders[4];
    int borderCount = 0;
    if (top > 0) {
        borders[borderCount++] = {0, 0, surface->w, top};
    }
    if (surface->h - top - h > 0) {
        borders[borderCount++] = {0, top + h, surface->w, surface->h - top - h};
    }
    if (left > 0) {
        borders[borderCount++] = {0, top, left, h};
    }
    if (surface->w - left - w > 0) {
        borders[borderCount++] = {left + w, top, surface->w - left - w, h};
    }
    if (borderCount > 0) {
        sdl.FillRects(surface, borders, borderCount, black);
    }

    uint32_t colours[16];
    const bool direct = surface->format->BytesPerPixel == 4 && left >= 0 && top >= 0;
    if (direct) {
        mapColours(surface->format, colours);
        // Some surfaces have valid pixels only while locked, so the lock comes before the pointer
        // is read.
        if (SDL_MUSTLOCK(surface) && sdl.LockSurface(surface) != 0) {
            return;
        }
        auto* origin = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(top) * surface->pitch + left * 4;
        drawScaled(origin, surface->pitch, scale, colours);
        if (SDL_MUSTLOCK(surface)) {
            sdl.UnlockSurface(surface);
        }
    } else {
        // This path draws into a 32-bit surface of the picture's size and lets the blit convert
        // the format and clip what falls outside the window. The surface is kept until the
        // picture's size changes.
        if (converted == nullptr || converted->w != w || converted->h != h) {
            sdl.FreeSurface(converted);
            converted = sdl.CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
            if (converted == nullptr) {
                return;
            }
        }
        mapColours(converted->format, colours);
        drawScaled(static_cast<uint8_t*>(converted->pixels), converted->pitch, scale, colours);
        SDL_Rect place{left, top, w, h};
        sdl.BlitSurface(converted, nullptr, surface, &place);
    }
    sdl.UpdateWindowSurface(sdlWindow);
}

void showMessage(const std::string& message) {
    // The message replaces the title for two seconds, after which handleEvents puts the name back.
    // A further message starts the time again.
    sdl.SetWindowTitle(sdlWindow, message.c_str());
    titleRestoreAt = nowNs() + 2'000'000'000;
}

// F12: the picture as a PNG in the current folder, named after the program
// and the local time.
void savePicture() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string file = name + "-" + stamp + ".png";
    std::string problem = writePalettePng(file, picture, screenWidth, screenHeight);
    showMessage(problem.empty() ? "saved " + file : "cannot save " + file + ": " + problem);
}

void toggleFullscreen() {
    bool isFullscreen = (sdl.GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl.SetWindowFullscreen(sdlWindow, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needsShow = true;
}

// Whether the next event is the text of the key just pressed: SDL queues it
// right after the key.
bool textFollows() {
    // The event is only peeked at and stays queued, so handleEvents still delivers its text to
    // onText.
    SDL_Event next;
    return sdl.PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

// The key of a window key without a character; false for keys that give none
// here (their character comes as text, or they give nothing at all).
bool keyOf(const SDL_Keysym& keysym, Key& key) {
    // The keypad's digits and point move the cursor while NumLock is off, and
    // then they bring no text. (SDL's KMOD_NUM does not always follow NumLock.)
    const bool cursorPad = !textFollows();
    // Zero stands for no key. If text follows a keypad 7, this stays 0 and onText delivers the
    // digit; otherwise it becomes 71, the same as Home.
    int scan = 0;
    switch (keysym.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        key = {13, 0};
        return true;
    case SDL_SCANCODE_ESCAPE:
        key = {27, 0};
        return true;
    case SDL_SCANCODE_BACKSPACE:
        key = {8, 0};
        return true;
    case SDL_SCANCODE_TAB:
        key = {9, 0};
        return true;
    case SDL_SCANCODE_F11:
        scan = 133;
        break;
    case SDL_SCANCODE_HOME:
        scan = 71;
        break;
    case SDL_SCANCODE_UP:
        scan = 72;
        break;
    case SDL_SCANCODE_PAGEUP:
        scan = 73;
        break;
    case SDL_SCANCODE_LEFT:
        scan = 75;
        break;
    case SDL_SCANCODE_RIGHT:
        scan = 77;
        break;
    case SDL_SCANCODE_END:
        scan = 79;
        break;
    case SDL_SCANCODE_DOWN:
        scan = 80;
        break;
    case SDL_SCANCODE_PAGEDOWN:
        scan = 81;
        break;
    case SDL_SCANCODE_INSERT:
        scan = 82;
        break;
    case SDL_SCANCODE_DELETE:
        scan = 83;
        break;
    case SDL_SCANCODE_KP_7:
        scan = cursorPad ? 71 : 0;
        break;
    case SDL_SCANCODE_KP_8:
        scan = cursorPad ? 72 : 0;
        break;
    case SDL_SCANCODE_KP_9:
        scan = cursorPad ? 73 : 0;
        break;
    case SDL_SCANCODE_KP_4:
        scan = cursorPad ? 75 : 0;
        break;
    case SDL_SCANCODE_KP_6:
        scan = cursorPad ? 77 : 0;
        break;
    case SDL_SCANCODE_KP_1:
        scan = cursorPad ? 79 : 0;
        break;
    case SDL_SCANCODE_KP_2:
        scan = cursorPad ? 80 : 0;
        break;
    case SDL_SCANCODE_KP_3:
        scan = cursorPad ? 81 : 0;
        break;
    case SDL_SCANCODE_KP_0:
        scan = cursorPad ? 82 : 0;
        break;
    case SDL_SCANCODE_KP_PERIOD:
        scan = cursorPad ? 83 : 0;
        break;
    default:
        if (keysym.scancode >= SDL_SCANCODE_F1 && keysym.scancode <= SDL_SCANCODE_F10) {
            // SDL numbers F1 to F10 consecutively, so F5 gives 59 + 4 = 63. F11 does not continue
            // this run and has its own case.
            scan = 59 + (keysym.scancode - SDL_SCANCODE_F1);
        }
        break;
    }
    if (scan == 0) {
        return false;
    }
    key = {0, scan};
    return true;
}

void onKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    // The window's own keys work whether or not keys are collected, and return before they can
    // reach the queue. Repeats are swallowed, so holding F12 saves one picture.
    if (keysym.scancode == SDL_SCANCODE_F12) {
        if (event.repeat == 0) {
            savePicture();
        }
        return;
    }
    if ((keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
        (keysym.mod & KMOD_ALT) != 0) {
        if (event.repeat == 0) {
            toggleFullscreen();
        }
        return;
    }
    Key key{};
    if (collectKeys && keyOf(keysym, key)) {
        keys.push_back(key);
    }
}

// Typed characters, UTF-8, as code page 866 codes; characters the code page
// lacks give nothing.
void onText(const char* text) {
    if (!collectKeys) {
        return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        // The lead byte gives the top bits and the number of bytes to come: for D0 96 that is 0x10
        // and one more byte, and 0x10 << 6 | 0x16 makes U+0416.
        char32_t cp = *p;
        int more = 0;
        if (cp >= 0xF0) {
            cp &= 0x07;
            more = 3;
        } else if (cp >= 0xE0) {
            cp &= 0x0F;
            more = 2;
        } else if (cp >= 0xC0) {
            cp &= 0x1F;
            more = 1;
        }
        ++p;
        // The closing zero is no continuation byte, so a sequence cut short stops the loop there
        // with `more` above 0 and gives no key.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) {
            cp = cp << 6 | (*p & 0x3F);
        }
        int code = more == 0 ? unicodeToCp866(cp) : -1;
        if (code > 0) {
            keys.push_back({code, 0});
        }
    }
}

void handleEvents() {
    // The name returns only when something looks at the events, which is why wait limits its sleep
    // by titleTimeoutMs.
    if (titleRestoreAt != 0 && nowNs() >= titleRestoreAt) {
        titleRestoreAt = 0;
        sdl.SetWindowTitle(sdlWindow, name.c_str());
    }
    SDL_Event event;
    while (sdlWindow != nullptr && sdl.PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            interruptProgram(SIGINT);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                interruptProgram(SIGINT);
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                // This is only a flag, so a run of such events costs one showing, made after the
                // queue has been emptied.
                needsShow = true;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            onKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            onText(event.text.text);
            break;
        default:
            break;
        }
    }
}

int displayConnectionFd() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks the version in the structure to know its layout, so it must be filled in before
    // the call.
    SDL_VERSION(&info.version);
    if (sdl.GetWindowWMInfo(sdlWindow, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

// Milliseconds to wait for before the title's message runs out; -1 none.
int titleTimeoutMs() {
    if (titleRestoreAt == 0) {
        return -1;
    }
    // The time is cut to whole milliseconds and lengthened by 5: 1,500,000,000 ns left gives 1505.
    // A deadline already past gives 0, so the wait ends at once.
    int64_t left = titleRestoreAt - nowNs();
    // the coarse clock lags by a few milliseconds
    return left <= 0 ? 0 : static_cast<int>(left / 1'000'000) + 5;
}

} // namespace

namespace window {

bool startVideo() {
    static int started = -1; // -1 not tried yet, 0 failed, 1 running
    if (started >= 0) {
        return started == 1;
    }
    // Failure is recorded before the first step, so each early return below leaves a lasting false
    // and later calls do not try again.
    started = 0;
    if (!loadSdl()) {
        return false;
    }
    // The console owns the signals.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a Wayland compositor named, SDL's probe for one only prints
    // complaints: ask X11 alone, unless SDL_VIDEODRIVER chooses.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // SDL reads the driver and signal hints while it starts, so they have to be set before this
    // call.
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sdl.Quit();
        return false;
    }
    const char* driver = sdl.GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        sdl.Quit();
        return false;
    }
    // X11 shows a window surface through shared memory; keep OpenGL out of it.
    if (std::strcmp(driver, "x11") == 0) {
        sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    started = 1;
    return true;
}

bool open(std::string_view programName, const uint8_t* pixels) {
    // A window already open is kept as it is: the new name and pixels are not taken over.
    if (sdlWindow != nullptr) {
        return true;
    }
    if (!startVideo()) {
        return false;
    }
    name = programName;
    picture = pixels;
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    sdl.GetDisplayUsableBounds(0, &usable);
    const int scale = std::max(1, std::min(usable.w / screenWidth, usable.h / screenHeight));
    sdlWindow = sdl.CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    // Asking for the surface now makes a window that cannot be drawn to fail here, where the
    // caller can still fall back. close copes with a null window too.
    if (sdlWindow == nullptr || sdl.GetWindowSurface(sdlWindow) == nullptr) {
        close();
        return false;
    }
    sdl.SetWindowMinimumSize(sdlWindow, screenWidth, screenHeight);
    SDL_DisplayMode mode{};
    // A failed display index is negative and becomes display 0. At 60 Hz a frame lasts 16,666,666
    // ns; a rate reported as 0 leaves the earlier value and avoids a division by zero.
    if (sdl.GetCurrentDisplayMode(std::max(0, sdl.GetWindowDisplayIndex(sdlWindow)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        frameNs = 1'000'000'000 / mode.refresh_rate;
    }
    connectionFd = displayConnectionFd();
    sdl.StartTextInput();
    keys.clear();
    titleRestoreAt = 0;
    show();
    return true;
}

void close() {
    if (sdl.WasInit == nullptr) {
        return; // SDL was never loaded
    }
    if (sdlWindow != nullptr) {
        sdl.DestroyWindow(sdlWindow);
        sdlWindow = nullptr;
    }
    sdl.FreeSurface(converted);
    converted = nullptr;
    connectionFd = -1;
    keys.clear();
}

void shutdown() {
    close();
    if (sdl.WasInit != nullptr && sdl.WasInit(SDL_INIT_VIDEO) != 0) {
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        sdl.Quit();
    }
}

bool isOpen() {
    return sdlWindow != nullptr;
}

void setProgramName(std::string_view programName) {
    name = programName;
    // While a message is in the title the name is only stored; handleEvents shows it when the
    // message runs out.
    if (sdlWindow != nullptr && titleRestoreAt == 0) {
        sdl.SetWindowTitle(sdlWindow, name.c_str());
    }
}

void markChanged() {
    changed = true;
    // Without a window the clock is not even read. A change that comes before the next frame time
    // stays flagged until a later call here, in refresh or in wait shows it.
    if (sdlWindow != nullptr && nowNs() >= nextShowAt) {
        handleEvents();
        show();
    }
}

void refresh() {
    if (sdlWindow == nullptr) {
        return;
    }
    // Events come first: an expose or resize among them sets needsShow and is answered in this
    // same call.
    handleEvents();
    if (changed || needsShow) {
        show();
    }
}

void setCollectKeys(bool collect) {
    collectKeys = collect;
    // Keys are dropped on switching either way, so those typed under the old setting do not reach
    // the next reader.
    keys.clear();
}

bool takeKey(Key& key) {
    if (keys.empty()) {
        return false;
    }
    key = keys.front();
    keys.pop_front();
    return true;
}

bool wait(bool watchInput) {
    for (;;) {
        // SDL may already have moved events from the connection into its own queue, where poll
        // cannot see them, so that queue is emptied before each sleep.
        handleEvents();
        if (sdlWindow != nullptr && (changed || needsShow)) {
            show();
            continue; // showing talks to the display: look at its events again
        }
        if (!keys.empty()) {
            return false;
        }
        int timeoutMs = titleTimeoutMs();
        if (connectionFd < 0 && !watchInput) {
            // With no descriptor and no input to watch, SDL does the waiting. The null pointer
            // leaves the event queued for handleEvents in the next round.
            sdl.WaitEventTimeout(nullptr, timeoutMs);
            continue;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (watchInput) {
            // Standard input, when watched, takes index 0, which the test after the poll relies
            // on.
            fds[count++] = {0, POLLIN, 0};
        }
        if (connectionFd >= 0) {
            fds[count++] = {connectionFd, POLLIN, 0};
        } else {
            // no descriptor for the window's events: look at them now and then
            timeoutMs = timeoutMs < 0 ? 10 : std::min(timeoutMs, 10);
        }
        int ready = ::poll(fds, count, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            return watchInput; // let the reader find out what is wrong
        }
        // Any flag counts, not just POLLIN, so a hang-up on the input also wakes the reader.
        if (watchInput && ready > 0 && fds[0].revents != 0) {
            return true;
        }
    }
}

} // namespace window
