#include "present/sdl/sdl_window.h"

#include "present/sdl/private/window.h"
#include "present/sdl/sdl_library.h"
#include "present/sdl/video.h"
#include "present/sdl/x11_watch.h"
#include "system/os.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

// The cursor is shown and hidden in turn, this long each.
constexpr int64_t blinkNs = 250'000'000;
// A message of the window's own stays in the title this long.
constexpr int64_t titleMessageNs = 2'000'000'000;

} // namespace

namespace sdl_window_detail {

int64_t nowNs() {
    timespec ts{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

SdlWindow::SdlWindow(SDL_Window* window, std::string_view title) : window_(window), title_(title) {
    SDL_DisplayMode mode{};
    if (sdl().GetCurrentDisplayMode(std::max(0, sdl().GetWindowDisplayIndex(window_)), &mode) ==
            0 &&
        mode.refresh_rate > 0) {
        frameNs_ = 1'000'000'000 / mode.refresh_rate;
    }
    connectionFd_ = x11_watch::connectionFd(window_);
    sdl().StartTextInput();
}

SdlWindow::~SdlWindow() {
    if (sdl_video::lost()) {
        return; // there is no display to talk to
    }
    sdl().DestroyWindow(window_);
    sdl().FreeSurface(converted_);
}

void SdlWindow::show(Surface& surface) {
    shown_ = &surface;
    needsWhole_ = true;
    changedSinceNs_ = 0;
}

// While the program draws, what changed is shown once a display frame has
// passed since the first change not shown yet. Cheap when not.
bool SdlWindow::changed() {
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
    x11_watch::settle(window_);
    return true;
}

void SdlWindow::refresh() {
    // A read that needs a key handles the window's events when it waits;
    // here only when the display has sent some (a read that need not wait).
    pollfd display{connectionFd_, POLLIN, 0};
    if (connectionFd_ < 0 || os::calls.poll(&display, 1, 0) > 0) {
        handleEvents();
    }
    present();
    x11_watch::settle(window_);
}

void SdlWindow::setCursor(const ScreenRect& spot, uint8_t colour) {
    if (spot != cursorSpot_) {
        // a cursor that moved shows at once and blinks from there
        cursorSpot_ = spot;
        blinkOn_ = true;
        nextBlinkAtNs_ = nowNs() + blinkNs;
    }
    cursorColour_ = colour;
}

void SdlWindow::setTitle(std::string_view title) {
    if (title_ == title) {
        return;
    }
    title_ = title;
    if (titleRestoreAtNs_ == 0) {
        sdl().SetWindowTitle(window_, title_.c_str());
    }
}

void SdlWindow::showMessage(std::string_view message) {
    sdl().SetWindowTitle(window_, std::string(message).c_str());
    titleRestoreAtNs_ = nowNs() + titleMessageNs;
}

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
        if (interrupted_) {
            interrupted_ = false;
            return {PresenterEvent::Kind::interrupted, {}};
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
        x11_watch::settle(window_);
        if (!keys_.empty() || saveRequests_ > 0 || closeRequested_ || interrupted_) {
            continue;
        }
        const bool watchInput = wait == Wait::forKeyOrInput;
        int waitMs = timeoutMs();
        if (connectionFd_ < 0 && !watchInput) {
            sdl().WaitEventTimeout(nullptr, waitMs);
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

} // namespace sdl_window_detail

namespace sdl_window {

void prepare(std::string_view programName) {
    sdl_video::start(programName);
}

std::string missingDisplay() {
    return sdl_video::missingDisplay();
}

std::unique_ptr<Presenter> open(std::string_view programName, std::string_view title,
                                std::string& why) {
    if (!sdl_video::start(programName)) {
        why = sdl_video::failure();
        return nullptr;
    }
    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    sdl().GetDisplayUsableBounds(0, &usable);
    const int scale = wholeFactorScale(usable.w, usable.h);
    const std::string titleText(title);
    SDL_Window* window =
        sdl().CreateWindow(titleText.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           screenWidth * scale, screenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr || sdl().GetWindowSurface(window) == nullptr) {
        why = std::string("the window cannot be opened (") + sdl().GetError() + ")";
        if (window != nullptr) {
            sdl().DestroyWindow(window);
        }
        return nullptr;
    }
    sdl().SetWindowMinimumSize(window, screenWidth, screenHeight);
    return std::make_unique<sdl_window_detail::SdlWindow>(window, title);
}

void shutdown() {
    sdl_video::shutdown();
}

} // namespace sdl_window
