#include "present/window.h"

#include "console/console.h"
#include "present/pictures_folder.h"
#include "present/png_picture.h"
#include "present/sdl/sdl_library.h"
#include "present/window_keys.h"
#include "text/cp866.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <langinfo.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// The cursor is shown and hidden in turn, this long each.
constexpr int64_t blinkNs = 250'000'000;
// A message of the window's own stays in the title this long.
constexpr int64_t titleMessageNs = 2'000'000'000;

struct WindowState {
    SDL_Window* sdlWindow = nullptr;
    Surface* shown = nullptr;
    std::string title = "organclock";
    std::string pictureName = "organclock";
    std::string failure;
    int connectionFd = -1; // the display connection's descriptor, -1 where SDL gives none

    bool needsWhole = false; // the window lost its content (expose, resize) or shows a new surface
    int64_t frameNs = 1'000'000'000 / 60;
    int64_t changedSinceNs = 0;   // the first change not shown yet, while drawing; 0 none
    int64_t titleRestoreAtNs = 0; // when a message in the title gives way to the title; 0 none

    WindowKeys keys;

    window::CursorSpot cursor = nullptr;
    ScreenRect cursorSpot;  // where the cursor is now
    ScreenRect cursorDrawn; // where it is drawn in the window; empty when hidden there
    uint8_t cursorColour = 7;
    bool blinkOn = true;
    int64_t nextBlinkAtNs = 0;

    void (*closeAction)() = nullptr;
    bool closed = false;
    bool lost = false;                // the display is gone: SDL is not called again
    SDL_Surface* converted = nullptr; // for window surfaces of other formats
    std::array<uint8_t, screenWidth * screenHeight> presented{}; // what the window shows
};
WindowState win;

// A cheap clock: drawing looks at it with every operation.
int64_t nowNs() {
    timespec ts{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool inside(const ScreenRect& r, int x, int y) {
    return !r.empty() && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Where the cursor is to be seen now: its spot while blinked on. A cursor that
// moved shows at once and blinks from there.
ScreenRect visibleCursor() {
    ScreenRect spot;
    uint8_t colour = 7;
    if (win.cursor == nullptr || !win.cursor(spot, colour)) {
        win.cursorSpot = {};
        return {};
    }
    if (spot != win.cursorSpot) {
        win.cursorSpot = spot;
        win.blinkOn = true;
        win.nextBlinkAtNs = nowNs() + blinkNs;
    }
    win.cursorColour = colour;
    return win.blinkOn ? spot : ScreenRect{};
}

// The part `rect` of the shown surface, scaled by `scale` into 32-bit pixels
// whose (0, 0) is at `origin`; the cursor is drawn over it.
void drawScaled(uint8_t* origin, int pitch, int scale, const ScreenRect& rect,
                const ScreenRect& cursor, const uint32_t (&colours)[16]) {
    const std::size_t rowBytes = static_cast<std::size_t>((rect.right - rect.left + 1) * scale) * 4;
    const uint8_t* pixels = win.shown->pixels.data();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        uint8_t* first = origin + static_cast<std::ptrdiff_t>(y) * scale * pitch +
                         static_cast<std::ptrdiff_t>(rect.left) * scale * 4;
        auto* row = reinterpret_cast<uint32_t*>(first);
        const uint8_t* src = pixels + static_cast<std::size_t>(y) * screenWidth;
        for (int x = rect.left; x <= rect.right; ++x) {
            const uint32_t c =
                inside(cursor, x, y) ? colours[win.cursorColour & 15] : colours[src[x] & 15];
            for (int k = 0; k < scale; ++k) {
                *row++ = c;
            }
        }
        uint8_t* next = first;
        for (int k = 1; k < scale; ++k) {
            next += pitch;
            std::memcpy(next, first, rowBytes);
        }
    }
}

void mapColours(const SDL_PixelFormat* format, uint32_t (&colours)[16]) {
    for (int i = 0; i < 16; ++i) {
        colours[i] =
            sdl.MapRGB(format, screenPalette[i].red, screenPalette[i].green, screenPalette[i].blue);
    }
}

// Fills what lies around the picture with black.
void fillBorders(SDL_Surface* surface, int left, int top, int w, int h) {
    const uint32_t black = sdl.MapRGB(surface->format, 0, 0, 0);
    SDL_Rect borders[4];
    int count = 0;
    if (top > 0) {
        borders[count++] = {0, 0, surface->w, top};
    }
    if (surface->h - top - h > 0) {
        borders[count++] = {0, top + h, surface->w, surface->h - top - h};
    }
    if (left > 0) {
        borders[count++] = {0, top, left, h};
    }
    if (surface->w - left - w > 0) {
        borders[count++] = {left + w, top, surface->w - left - w, h};
    }
    if (count > 0) {
        sdl.FillRects(surface, borders, count, black);
    }
}

// The picture is compared with what the window shows in tiles of this size:
// only tiles whose pixels differ are drawn again.
constexpr int tileWidth = 32;
constexpr int tileHeight = 16;
constexpr int tileColumns = screenWidth / tileWidth;
constexpr int tileRows = screenHeight / tileHeight;

// Whether 32 pixels differ, compared 8 at a time.
bool tileRowDiffers(const uint8_t* a, const uint8_t* b) {
    uint64_t difference = 0;
    for (int i = 0; i < tileWidth; i += 8) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        difference |= x ^ y;
    }
    return difference != 0;
}

bool tileDiffers(int column, int row) {
    const std::size_t first = static_cast<std::size_t>(row * tileHeight) * screenWidth +
                              static_cast<std::size_t>(column * tileWidth);
    for (int y = 0; y < tileHeight; ++y) {
        const std::size_t at = first + static_cast<std::size_t>(y) * screenWidth;
        if (tileRowDiffers(win.shown->pixels.data() + at, win.presented.data() + at)) {
            return true;
        }
    }
    return false;
}

void markTiles(bool (&dirty)[tileRows][tileColumns], const ScreenRect& rect) {
    if (rect.empty()) {
        return;
    }
    for (int row = rect.top / tileHeight; row <= rect.bottom / tileHeight; ++row) {
        for (int column = rect.left / tileWidth; column <= rect.right / tileWidth; ++column) {
            dirty[row][column] = true;
        }
    }
}

// The parts of the picture to draw again: runs of differing tiles in the
// changed rectangle, and the cursor's old and new places. At most one run a
// tile row and a tile; all of the screen when `whole`.
int partsToDraw(const ScreenRect& changed, const ScreenRect& cursor, bool whole,
                ScreenRect (&parts)[tileRows * tileColumns]) {
    if (whole) {
        parts[0] = wholeScreen;
        return 1;
    }
    bool dirty[tileRows][tileColumns] = {};
    if (!changed.empty()) {
        for (int row = changed.top / tileHeight; row <= changed.bottom / tileHeight; ++row) {
            for (int column = changed.left / tileWidth; column <= changed.right / tileWidth;
                 ++column) {
                dirty[row][column] = tileDiffers(column, row);
            }
        }
    }
    if (cursor != win.cursorDrawn) {
        markTiles(dirty, cursor);
        markTiles(dirty, win.cursorDrawn);
    }
    int count = 0;
    for (int row = 0; row < tileRows; ++row) {
        for (int column = 0; column < tileColumns; ++column) {
            if (!dirty[row][column]) {
                continue;
            }
            int last = column;
            while (last + 1 < tileColumns && dirty[row][last + 1]) {
                ++last;
            }
            parts[count++] = {column * tileWidth, row * tileHeight, (last + 1) * tileWidth - 1,
                              (row + 1) * tileHeight - 1};
            column = last;
        }
    }
    return count;
}

// Shows what changed of the shown surface and of the cursor; all of it after
// an expose, a resize or a change of surface. Whether it showed anything.
bool present() {
    win.changedSinceNs = 0;
    if (win.sdlWindow == nullptr || win.shown == nullptr) {
        return false;
    }
    const ScreenRect changed = win.shown->takeChanged();
    const ScreenRect cursor = visibleCursor();
    bool whole = win.needsWhole;
    win.needsWhole = false;
    if (!whole && changed.empty() && cursor == win.cursorDrawn) {
        return false;
    }
    SDL_Surface* surface = sdl.GetWindowSurface(win.sdlWindow);
    if (surface == nullptr) {
        return false;
    }
    const int scale = wholeFactorScale(surface->w, surface->h);
    const int w = screenWidth * scale;
    const int h = screenHeight * scale;
    const int left = (surface->w - w) / 2;
    const int top = (surface->h - h) / 2;
    const bool direct = surface->format->BytesPerPixel == 4 && left >= 0 && top >= 0;
    if (!direct && (win.converted == nullptr || win.converted->w != w || win.converted->h != h)) {
        sdl.FreeSurface(win.converted);
        win.converted = sdl.CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (win.converted == nullptr) {
            return false;
        }
        whole = true;
    }
    static ScreenRect parts[tileRows * tileColumns];
    const int count = partsToDraw(changed, cursor, whole, parts);
    if (count == 0) {
        return false;
    }
    if (whole) {
        fillBorders(surface, left, top, w, h);
    }

    uint32_t colours[16];
    static SDL_Rect places[tileRows * tileColumns];
    for (int i = 0; i < count; ++i) {
        const ScreenRect& part = parts[i];
        places[i] = {left + part.left * scale, top + part.top * scale,
                     (part.right - part.left + 1) * scale, (part.bottom - part.top + 1) * scale};
    }
    if (direct) {
        mapColours(surface->format, colours);
        if (SDL_MUSTLOCK(surface) && sdl.LockSurface(surface) != 0) {
            return false;
        }
        auto* origin = static_cast<uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(top) * surface->pitch + left * 4;
        for (int i = 0; i < count; ++i) {
            drawScaled(origin, surface->pitch, scale, parts[i], cursor, colours);
        }
        if (SDL_MUSTLOCK(surface)) {
            sdl.UnlockSurface(surface);
        }
    } else {
        mapColours(win.converted->format, colours);
        for (int i = 0; i < count; ++i) {
            const ScreenRect& part = parts[i];
            drawScaled(static_cast<uint8_t*>(win.converted->pixels), win.converted->pitch, scale,
                       part, cursor, colours);
            SDL_Rect from{part.left * scale, part.top * scale, places[i].w, places[i].h};
            SDL_Rect to = places[i];
            sdl.BlitSurface(win.converted, &from, surface, &to);
        }
    }
    for (int i = 0; i < count; ++i) {
        const ScreenRect& part = parts[i];
        for (int y = part.top; y <= part.bottom; ++y) {
            const std::size_t at =
                static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(part.left);
            std::memcpy(win.presented.data() + at, win.shown->pixels.data() + at,
                        static_cast<std::size_t>(part.right - part.left + 1));
        }
    }
    win.cursorDrawn = cursor;
    if (whole) {
        sdl.UpdateWindowSurface(win.sdlWindow);
    } else {
        sdl.UpdateWindowSurfaceRects(win.sdlWindow, places, count);
    }
    return true;
}

void showMessage(const std::string& message) {
    sdl.SetWindowTitle(win.sdlWindow, message.c_str());
    win.titleRestoreAtNs = nowNs() + titleMessageNs;
}

// F12: the picture shown as a PNG in the user's pictures folder (or the
// current folder), named after the program and the local time.
void savePicture() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string file = picturesFolder() + win.pictureName + "-" + stamp + ".png";
    const PngResult saved = writePalettePng(file, win.shown->pixels.data(), screenWidth,
                                            screenHeight, Placing::keepExisting);
    showMessage(saved.problem.empty() ? "saved " + saved.path
                                      : "cannot save " + file + ": " + saved.problem);
}

void toggleFullscreen() {
    bool isFullscreen = (sdl.GetWindowFlags(win.sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl.SetWindowFullscreen(win.sdlWindow, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    win.needsWhole = true;
}

void closeRequested() {
    win.closed = true;
    if (win.closeAction != nullptr) {
        win.closeAction();
    } else {
        interruptProgram(SIGINT);
    }
}

// Whether the next event is the text of the key just pressed: SDL queues it
// right after the key.
bool textFollows() {
    SDL_Event next;
    return sdl.PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

// The window keys without a character, and the keys they give.
struct KeyMapping {
    SDL_Scancode scancode;
    Key key;
    bool cursorPad; // a keypad key: a cursor key only while it types nothing (NumLock off)
};
constexpr KeyMapping keyMap[] = {
    {SDL_SCANCODE_RETURN, {keys::enter, 0, 0}, false},
    {SDL_SCANCODE_KP_ENTER, {keys::enter, 0, 0}, false},
    {SDL_SCANCODE_ESCAPE, {keys::esc, 0, 0}, false},
    {SDL_SCANCODE_BACKSPACE, {keys::backspace, 0, 0}, false},
    {SDL_SCANCODE_TAB, {keys::tab, 0, 0}, false},
    {SDL_SCANCODE_F11, scanKey(keys::f11), false},
    {SDL_SCANCODE_HOME, scanKey(keys::home), false},
    {SDL_SCANCODE_UP, scanKey(keys::up), false},
    {SDL_SCANCODE_PAGEUP, scanKey(keys::pageUp), false},
    {SDL_SCANCODE_LEFT, scanKey(keys::left), false},
    {SDL_SCANCODE_RIGHT, scanKey(keys::right), false},
    {SDL_SCANCODE_END, scanKey(keys::end), false},
    {SDL_SCANCODE_DOWN, scanKey(keys::down), false},
    {SDL_SCANCODE_PAGEDOWN, scanKey(keys::pageDown), false},
    {SDL_SCANCODE_INSERT, scanKey(keys::insert), false},
    {SDL_SCANCODE_DELETE, scanKey(keys::del), false},
    {SDL_SCANCODE_KP_7, scanKey(keys::home), true},
    {SDL_SCANCODE_KP_8, scanKey(keys::up), true},
    {SDL_SCANCODE_KP_9, scanKey(keys::pageUp), true},
    {SDL_SCANCODE_KP_4, scanKey(keys::left), true},
    {SDL_SCANCODE_KP_6, scanKey(keys::right), true},
    {SDL_SCANCODE_KP_1, scanKey(keys::end), true},
    {SDL_SCANCODE_KP_2, scanKey(keys::down), true},
    {SDL_SCANCODE_KP_3, scanKey(keys::pageDown), true},
    {SDL_SCANCODE_KP_0, scanKey(keys::insert), true},
    {SDL_SCANCODE_KP_PERIOD, scanKey(keys::del), true},
};

// The key of a window key without a character; false for keys that give none
// here (their character comes as text, or they give nothing at all).
bool keyOf(const SDL_Keysym& keysym, Key& key) {
    if (keysym.scancode >= SDL_SCANCODE_F1 && keysym.scancode <= SDL_SCANCODE_F10) {
        key = scanKey(keys::f1 + (keysym.scancode - SDL_SCANCODE_F1));
        return true;
    }
    for (const KeyMapping& mapping : keyMap) {
        if (mapping.scancode == keysym.scancode) {
            // The keypad's digits and point move the cursor while NumLock is
            // off, and then they bring no text. (SDL's KMOD_NUM does not
            // always follow NumLock.)
            if (mapping.cursorPad && textFollows()) {
                return false;
            }
            key = mapping.key;
            return true;
        }
    }
    return false;
}

void onKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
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
    if (keysym.sym == SDLK_c && (keysym.mod & KMOD_CTRL) != 0) {
        closeRequested();
        return;
    }
    Key key{};
    if (keyOf(keysym, key)) {
        win.keys.push(key);
    }
}

// Typed characters, one key each.
void onText(const char* text) {
    if (!win.keys.collecting()) {
        return;
    }
    const std::string_view typed = text;
    std::size_t pos = 0;
    while (pos < typed.size()) {
        const long cp = decodeUtf8(typed, pos);
        if (cp >= 0x20) {
            win.keys.push(characterKey(static_cast<char32_t>(cp)));
        }
    }
}

void handleEvents() {
    if (win.titleRestoreAtNs != 0 && nowNs() >= win.titleRestoreAtNs) {
        win.titleRestoreAtNs = 0;
        sdl.SetWindowTitle(win.sdlWindow, win.title.c_str());
    }
    SDL_Event event;
    while (win.sdlWindow != nullptr && sdl.PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested();
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                win.needsWhole = true;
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

// The display lost (its connection gone, or the window destroyed without a
// close request): the program ends with exit code 1 and a line saying so.
// Xlib's own handlers would end it with exit() and several lines.
[[noreturn]] void displayLost(const char* why) {
    if (!win.lost) {
        win.lost = true;
        win.sdlWindow = nullptr;
        const std::string line = win.pictureName + ": the display was lost (" + why + ")\n";
        ssize_t written = ::write(2, line.data(), line.size());
        (void)written;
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

// Xlib is SDL's, loaded with it: its handlers are set through the same library.
void watchDisplay() {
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

int displayConnectionFd() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl.GetWindowWMInfo(win.sdlWindow, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#endif
    return -1;
}

// Milliseconds until the next thing the window does by itself (the title's
// message runs out, the cursor blinks); -1 none.
int timeoutMs() {
    int64_t at = win.titleRestoreAtNs;
    if (!win.cursorSpot.empty() && (at == 0 || win.nextBlinkAtNs < at)) {
        at = win.nextBlinkAtNs;
    }
    if (at == 0) {
        return -1;
    }
    int64_t left = at - nowNs();
    // the coarse clock lags by a few milliseconds
    return left <= 0 ? 0 : static_cast<int>(left / 1'000'000) + 5;
}

void blink() {
    if (!win.cursorSpot.empty() && nowNs() >= win.nextBlinkAtNs) {
        win.blinkOn = !win.blinkOn;
        win.nextBlinkAtNs = nowNs() + blinkNs;
    }
}

} // namespace

namespace window {

bool startVideo() {
    static int started = -1; // -1 not tried yet, 0 failed, 1 running
    if (started >= 0) {
        return started == 1;
    }
    started = 0;
    // Without a display named there is none to open: SDL is not even loaded.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        win.failure = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (!loadSdl()) {
        win.failure = "the SDL 2 library (libSDL2-2.0.so.0) cannot be loaded";
        return false;
    }
    // SDL hands the title to the display through the C library's character
    // locale: one that reads UTF-8, or the key hints' dash never arrives.
    const char* locale = std::setlocale(LC_CTYPE, "");
    if (locale == nullptr || std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    // The console owns the signals.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a Wayland compositor named, SDL's probe for one only prints
    // complaints: ask X11 alone, unless SDL_VIDEODRIVER chooses.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        sdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
        win.failure = std::string("no display can be opened (") + sdl.GetError() + ")";
        sdl.Quit();
        return false;
    }
    const char* driver = sdl.GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        win.failure =
            std::string("SDL's video driver ") + (driver ? driver : "(none)") + " shows no window";
        sdl.Quit();
        return false;
    }
    // X11 shows a window surface through shared memory; keep OpenGL out of it.
    if (std::strcmp(driver, "x11") == 0) {
        sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        watchDisplay();
    }
    started = 1;
    return true;
}

std::string_view failure() {
    return win.failure;
}

bool open(std::string_view title, Surface* shown) {
    if (win.sdlWindow != nullptr) {
        return true;
    }
    if (!startVideo()) {
        return false;
    }
    win.title = title;
    win.shown = shown;
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    sdl.GetDisplayUsableBounds(0, &usable);
    const int scale = wholeFactorScale(usable.w, usable.h);
    win.sdlWindow =
        sdl.CreateWindow(win.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (win.sdlWindow == nullptr || sdl.GetWindowSurface(win.sdlWindow) == nullptr) {
        win.failure = std::string("the window cannot be opened (") + sdl.GetError() + ")";
        close();
        return false;
    }
    sdl.SetWindowMinimumSize(win.sdlWindow, screenWidth, screenHeight);
    SDL_DisplayMode mode{};
    if (sdl.GetCurrentDisplayMode(std::max(0, sdl.GetWindowDisplayIndex(win.sdlWindow)), &mode) ==
            0 &&
        mode.refresh_rate > 0) {
        win.frameNs = 1'000'000'000 / mode.refresh_rate;
    }
    win.connectionFd = displayConnectionFd();
    sdl.StartTextInput();
    win.keys.clear();
    win.titleRestoreAtNs = 0;
    win.cursorDrawn = {};
    // Shown whole at the first refresh, once the picture is there.
    win.needsWhole = true;
    return true;
}

void show(Surface* shown) {
    win.shown = shown;
    win.needsWhole = true;
    win.changedSinceNs = 0;
}

void close() {
    if (sdl.WasInit == nullptr || win.lost) {
        return; // SDL was never loaded, or there is no display to talk to
    }
    if (win.sdlWindow != nullptr) {
        sdl.DestroyWindow(win.sdlWindow);
        win.sdlWindow = nullptr;
    }
    sdl.FreeSurface(win.converted);
    win.converted = nullptr;
    win.connectionFd = -1;
    win.keys.clear();
}

void shutdown() {
    close();
    if (sdl.WasInit != nullptr && !win.lost && sdl.WasInit(SDL_INIT_VIDEO) != 0) {
        sdl.QuitSubSystem(SDL_INIT_VIDEO);
        sdl.Quit();
    }
}

bool isOpen() {
    return win.sdlWindow != nullptr;
}

void setTitle(std::string_view title) {
    if (win.title == title) {
        return;
    }
    win.title = title;
    if (win.sdlWindow != nullptr && win.titleRestoreAtNs == 0) {
        sdl.SetWindowTitle(win.sdlWindow, win.title.c_str());
    }
}

void setPictureName(std::string_view name) {
    win.pictureName = name;
}

void markChanged() {
    if (win.sdlWindow == nullptr) {
        return;
    }
    const int64_t now = nowNs();
    if (win.changedSinceNs == 0) {
        win.changedSinceNs = now;
    } else if (now - win.changedSinceNs >= win.frameNs) {
        handleEvents();
        present();
    }
}

void refresh() {
    if (win.sdlWindow == nullptr) {
        return;
    }
    // A read that needs a key handles the window's events when it waits;
    // here only when the display has sent some (a read that need not wait).
    pollfd display{win.connectionFd, POLLIN, 0};
    if (win.connectionFd < 0 || ::poll(&display, 1, 0) > 0) {
        handleEvents();
    }
    present();
}

void setCollectKeys(bool collect) {
    win.keys.setCollecting(collect);
}

bool takeKey(Key& key) {
    return win.keys.take(key);
}

void setCursor(CursorSpot spot) {
    win.cursor = spot;
}

void setCloseAction(void (*action)()) {
    win.closeAction = action;
}

bool wasClosed() {
    return win.closed;
}

bool wait(bool watchInput) {
    for (;;) {
        handleEvents();
        blink();
        if (present()) {
            continue; // showing talks to the display: look at its events again
        }
        if (!win.keys.empty() || win.closed) {
            return false;
        }
        int waitMs = timeoutMs();
        if (win.connectionFd < 0 && !watchInput) {
            sdl.WaitEventTimeout(nullptr, waitMs);
            continue;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (watchInput) {
            fds[count++] = {0, POLLIN, 0};
        }
        if (win.connectionFd >= 0) {
            fds[count++] = {win.connectionFd, POLLIN, 0};
        } else {
            // no descriptor for the window's events: look at them now and then
            waitMs = waitMs < 0 ? 10 : std::min(waitMs, 10);
        }
        int ready = ::poll(fds, count, waitMs);
        if (ready < 0 && errno != EINTR) {
            return watchInput; // let the reader find out what is wrong
        }
        if (watchInput && ready > 0 && fds[0].revents != 0) {
            return true;
        }
    }
}

} // namespace window
