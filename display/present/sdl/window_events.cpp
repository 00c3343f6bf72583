// The window's events: keys, text, closing, F12, Alt+Enter, exposes.
#include "present/sdl/private/window.h"

#include "present/sdl/key_map.h"
#include "present/sdl/sdl_library.h"
#include "present/sdl/x11_watch.h"
#include "text/utf8.h"

namespace {

// Whether the next event is the text of the key just pressed: SDL queues it
// right after the key.
bool textFollows() {
    SDL_Event next;
    return sdl().PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

} // namespace

namespace sdl_window_detail {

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
            const bool isFullscreen = (sdl().GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
            sdl().SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            needsWhole_ = true;
        }
        return;
    }
    if (keysym.sym == SDLK_c && (keysym.mod & KMOD_CTRL) != 0) {
        interrupted_ = true;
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
        sdl().SetWindowTitle(window_, title_.c_str());
    }
    SDL_Event event;
    while (sdl().PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // The display shows the window: its first picture is drawn
                // now; after that the window surface still holds the picture,
                // shown again as it is, not drawn again.
                needsUpdate_ = hiddenUntilNs_ == 0;
                hiddenUntilNs_ = 0;
                break;

            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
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
    x11_watch::settle(window_);
}

} // namespace sdl_window_detail
