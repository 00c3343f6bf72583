#include "present/sdl/sdl_window.h"

#include "present/damage.h"
#include "present/sdl/key_map.h"
#include "present/sdl/scaler.h"
#include "present/sdl/sdl_library.h"
#include "present/sdl/video.h"
#include "present/sdl/x11_watch.h"
#include "present/window_keys.h"
#include "system/os.h"
#include "text/cp866.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

namespace {

// The cursor is shown and hidden in turn, this long each.
constexpr int64_t blinkNs = 250'000'000;
// A message of the window's own stays in the title this long.
constexpr int64_t titleMessageNs = 2'000'000'000;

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

void mapColours(const SDL_PixelFormat* format, uint32_t (&colours)[16]) {
    for (std::size_t i = 0; i < 16; ++i) {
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

// Whether the next event is the text of the key just pressed: SDL queues it
// right after the key.
bool textFollows() {
    SDL_Event next;
    return sdl.PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

class SdlWindow final : public Presenter {
  public:
    SdlWindow(SDL_Window* window, std::string_view title) : window_(window), title_(title) {
        SDL_DisplayMode mode{};
        if (sdl.GetCurrentDisplayMode(std::max(0, sdl.GetWindowDisplayIndex(window_)), &mode) ==
                0 &&
            mode.refresh_rate > 0) {
            frameNs_ = 1'000'000'000 / mode.refresh_rate;
        }
        connectionFd_ = x11_watch::connectionFd(window_);
        sdl.StartTextInput();
    }

    ~SdlWindow() override {
        if (sdl_video::lost()) {
            return; // there is no display to talk to
        }
        sdl.DestroyWindow(window_);
        sdl.FreeSurface(converted_);
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void show(Surface& surface) override {
        shown_ = &surface;
        needsWhole_ = true;
        changedSinceNs_ = 0;
    }

    bool changed() override {
        const int64_t now = nowNs();
        if (changedSinceNs_ == 0) {
            changedSinceNs_ = now;
            return false;
        }
        if (now - changedSinceNs_ < frameNs_) {
            return false;
        }
        handleEvents();
        present();
        return true;
    }

    void refresh() override {
        // A read that needs a key handles the window's events when it waits;
        // here only when the display has sent some (a read that need not wait).
        pollfd display{connectionFd_, POLLIN, 0};
        if (connectionFd_ < 0 || os::calls.poll(&display, 1, 0) > 0) {
            handleEvents();
        }
        present();
    }

    void setCursor(const ScreenRect& spot, uint8_t colour) override {
        if (spot != cursorSpot_) {
            // a cursor that moved shows at once and blinks from there
            cursorSpot_ = spot;
            blinkOn_ = true;
            nextBlinkAtNs_ = nowNs() + blinkNs;
        }
        cursorColour_ = colour;
    }

    void keepKeys(bool keep) override { keys_.setKeeping(keep); }

    PresenterEvent nextEvent(Wait wait) override;

    void setTitle(std::string_view title) override {
        if (title_ == title) {
            return;
        }
        title_ = title;
        if (titleRestoreAtNs_ == 0) {
            sdl.SetWindowTitle(window_, title_.c_str());
        }
    }

    void showMessage(std::string_view message) override {
        sdl.SetWindowTitle(window_, std::string(message).c_str());
        titleRestoreAtNs_ = nowNs() + titleMessageNs;
    }

  private:
    bool present();
    void handleEvents();
    void onKeyDown(const SDL_KeyboardEvent& event);
    void onText(const char* text);
    int timeoutMs() const;
    void blink();

    SDL_Window* window_;
    std::string title_;
    Surface* shown_ = nullptr;
    int connectionFd_ = -1; // the display connection's descriptor, -1 where SDL gives none

    bool needsWhole_ = true; // the window lost its content (expose, resize) or shows a new surface
    int64_t frameNs_ = 1'000'000'000 / 60;
    int64_t changedSinceNs_ = 0;   // the first change not shown yet, while drawing; 0 none
    int64_t titleRestoreAtNs_ = 0; // when a message in the title gives way to the title; 0 none

    WindowKeys keys_;
    int saveRequests_ = 0;
    bool closeRequested_ = false;

    ScreenRect cursorSpot_;  // where the cursor is
    ScreenRect cursorDrawn_; // where it is drawn in the window; empty when hidden there
    uint8_t cursorColour_ = 7;
    bool blinkOn_ = true;
    int64_t nextBlinkAtNs_ = 0;

    SDL_Surface* converted_ = nullptr; // for window surfaces of other formats
    Damage damage_;
};

// Shows what changed of the shown surface and of the cursor; all of it after
// an expose, a resize or a change of surface. Whether it showed anything.
bool SdlWindow::present() {
    changedSinceNs_ = 0;
    if (shown_ == nullptr) {
        return false;
    }
    const ScreenRect changed = shown_->takeChanged();
    const ScreenRect cursor = blinkOn_ ? cursorSpot_ : ScreenRect{};
    bool whole = needsWhole_;
    needsWhole_ = false;
    if (!whole && changed.empty() && cursor == cursorDrawn_) {
        return false;
    }
    SDL_Surface* surface = sdl.GetWindowSurface(window_);
    if (surface == nullptr) {
        return false;
    }
    const int scale = wholeFactorScale(surface->w, surface->h);
    const int w = screenWidth * scale;
    const int h = screenHeight * scale;
    const int left = (surface->w - w) / 2;
    const int top = (surface->h - h) / 2;
    const bool direct = surface->format->BytesPerPixel == 4 && left >= 0 && top >= 0;
    if (!direct && (converted_ == nullptr || converted_->w != w || converted_->h != h)) {
        sdl.FreeSurface(converted_);
        converted_ = sdl.CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (converted_ == nullptr) {
            return false;
        }
        whole = true;
    }
    std::array<ScreenRect, Damage::maxParts> parts;
    const std::array<ScreenRect, 2> cursorMoved = {cursor, cursorDrawn_};
    const int count =
        damage_.partsToDraw(*shown_, changed,
                            cursor != cursorDrawn_ ? std::span<const ScreenRect>(cursorMoved)
                                                   : std::span<const ScreenRect>(),
                            whole, parts);
    if (count == 0) {
        return false;
    }
    const std::span<const ScreenRect> drawn(parts.data(), static_cast<std::size_t>(count));
    whole = whole || (count == 1 && parts[0] == wholeScreen);
    if (whole) {
        fillBorders(surface, left, top, w, h);
    }

    uint32_t colours[16];
    std::array<SDL_Rect, Damage::maxParts> places;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ScreenRect& part = drawn[i];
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
        for (const ScreenRect& part : drawn) {
            drawScaled(*shown_, part, origin, surface->pitch, scale, cursor, cursorColour_,
                       colours);
        }
        if (SDL_MUSTLOCK(surface)) {
            sdl.UnlockSurface(surface);
        }
    } else {
        mapColours(converted_->format, colours);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const ScreenRect& part = drawn[i];
            drawScaled(*shown_, part, static_cast<uint8_t*>(converted_->pixels), converted_->pitch,
                       scale, cursor, cursorColour_, colours);
            SDL_Rect from{part.left * scale, part.top * scale, places[i].w, places[i].h};
            SDL_Rect to = places[i];
            sdl.BlitSurface(converted_, &from, surface, &to);
        }
    }
    damage_.markShown(*shown_, drawn);
    cursorDrawn_ = cursor;
    if (whole) {
        sdl.UpdateWindowSurface(window_);
    } else {
        sdl.UpdateWindowSurfaceRects(window_, places.data(), count);
    }
    return true;
}

void SdlWindow::onKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    if (keysym.scancode == SDL_SCANCODE_F12) {
        if (event.repeat == 0) {
            ++saveRequests_;
        }
        return;
    }
    if ((keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
        (keysym.mod & KMOD_ALT) != 0) {
        if (event.repeat == 0) {
            const bool isFullscreen = (sdl.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            sdl.SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            needsWhole_ = true;
        }
        return;
    }
    if (keysym.sym == SDLK_c && (keysym.mod & KMOD_CTRL) != 0) {
        closeRequested_ = true;
        return;
    }
    Key key{};
    if (keyOfWindowKey(keysym, textFollows, key)) {
        keys_.push(key);
    }
}

// Typed characters, one key each.
void SdlWindow::onText(const char* text) {
    if (!keys_.keeping()) {
        return;
    }
    const std::string_view typed = text;
    std::size_t pos = 0;
    while (pos < typed.size()) {
        const long cp = decodeUtf8(typed, pos);
        if (cp >= 0x20) {
            keys_.push(characterKey(static_cast<char32_t>(cp)));
        }
    }
}

void SdlWindow::handleEvents() {
    if (titleRestoreAtNs_ != 0 && nowNs() >= titleRestoreAtNs_) {
        titleRestoreAtNs_ = 0;
        sdl.SetWindowTitle(window_, title_.c_str());
    }
    SDL_Event event;
    while (sdl.PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                needsWhole_ = true;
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

// Milliseconds until the next thing the window does by itself (the title's
// message runs out, the cursor blinks); -1 none.
int SdlWindow::timeoutMs() const {
    int64_t at = titleRestoreAtNs_;
    if (!cursorSpot_.empty() && (at == 0 || nextBlinkAtNs_ < at)) {
        at = nextBlinkAtNs_;
    }
    if (at == 0) {
        return -1;
    }
    const int64_t left = at - nowNs();
    // the coarse clock lags by a few milliseconds
    return left <= 0 ? 0 : static_cast<int>(left / 1'000'000) + 5;
}

void SdlWindow::blink() {
    if (!cursorSpot_.empty() && nowNs() >= nextBlinkAtNs_) {
        blinkOn_ = !blinkOn_;
        nextBlinkAtNs_ = nowNs() + blinkNs;
    }
}

// Blocks, without using the processor, handling the window's events.
PresenterEvent SdlWindow::nextEvent(Wait wait) {
    for (;;) {
        if (saveRequests_ > 0) {
            --saveRequests_;
            return {PresenterEvent::Kind::saveRequest, {}};
        }
        if (closeRequested_) {
            closeRequested_ = false;
            return {PresenterEvent::Kind::closed, {}};
        }
        if (wait == Wait::no) {
            return {};
        }
        Key key{};
        if (keys_.take(key)) {
            return {PresenterEvent::Kind::key, key};
        }
        handleEvents();
        blink();
        if (present()) {
            continue; // showing talks to the display: look at its events again
        }
        if (!keys_.empty() || saveRequests_ > 0 || closeRequested_) {
            continue;
        }
        const bool watchInput = wait == Wait::forKeyOrInput;
        int waitMs = timeoutMs();
        if (connectionFd_ < 0 && !watchInput) {
            sdl.WaitEventTimeout(nullptr, waitMs);
            continue;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (watchInput) {
            fds[count++] = {0, POLLIN, 0};
        }
        if (connectionFd_ >= 0) {
            fds[count++] = {connectionFd_, POLLIN, 0};
        } else {
            // no descriptor for the window's events: look at them now and then
            waitMs = waitMs < 0 ? 10 : std::min(waitMs, 10);
        }
        const int ready = os::calls.poll(fds, count, waitMs);
        if (ready < 0 && errno != EINTR) {
            if (watchInput) {
                return {PresenterEvent::Kind::inputReady, {}}; // the reader finds out what is wrong
            }
            continue;
        }
        if (watchInput && ready > 0 && fds[0].revents != 0) {
            return {PresenterEvent::Kind::inputReady, {}};
        }
    }
}

} // namespace

namespace sdl_window {

void prepare(std::string_view programName) {
    sdl_video::start(programName);
}

std::unique_ptr<Presenter> open(std::string_view programName, std::string_view title,
                                std::string& why) {
    if (!sdl_video::start(programName)) {
        why = sdl_video::failure();
        return nullptr;
    }
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    sdl.GetDisplayUsableBounds(0, &usable);
    const int scale = wholeFactorScale(usable.w, usable.h);
    const std::string titleText(title);
    SDL_Window* window =
        sdl.CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr || sdl.GetWindowSurface(window) == nullptr) {
        why = std::string("the window cannot be opened (") + sdl.GetError() + ")";
        if (window != nullptr) {
            sdl.DestroyWindow(window);
        }
        return nullptr;
    }
    sdl.SetWindowMinimumSize(window, screenWidth, screenHeight);
    return std::make_unique<SdlWindow>(window, title);
}

void shutdown() {
    sdl_video::shutdown();
}

} // namespace sdl_window
