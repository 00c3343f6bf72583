// The SDL window presenter's class, for its three files: sdl_window.cpp (its
// life, waits and title), window_present.cpp (drawing into the window) and
// window_events.cpp (the window's events and keys).
#pragma once

#include "present/damage.h"
#include "present/presenter.h"
#include "present/window_keys.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Surface;
struct SDL_KeyboardEvent;

namespace sdl_window_detail {

// A cheap monotonic clock: drawing looks at it with every operation.
int64_t nowNs();

class SdlWindow final : public Presenter {
  public:
    SdlWindow(SDL_Window* window, std::string_view title);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void show(Surface& surface) override;
    bool changed() override;
    void refresh() override;
    void setCursor(const ScreenRect& spot, uint8_t colour) override;
    void keepKeys(bool keep) override { keys_.setKeeping(keep); }
    PresenterEvent nextEvent(Wait wait) override;
    void setTitle(std::string_view title) override;
    std::string_view ownKeys() const override {
        return "F12: save picture, Alt+Enter: full screen";
    }
    void showMessage(std::string_view message) override;

  private:
    // Shows what changed of the shown surface and of the cursor; all of it
    // after an expose, a resize or a change of surface. Whether it showed
    // anything.
    bool present();
    // Takes the window's pending events: keys kept, requests noted.
    void handleEvents();
    void onKeyDown(const SDL_KeyboardEvent& event);
    void onText(const char* text);
    // Milliseconds until the next thing the window does by itself (the
    // title's message runs out, the cursor blinks); -1 none.
    int timeoutMs() const;
    void blink();

    SDL_Window* window_;
    std::string title_;
    Surface* shown_ = nullptr;
    int connectionFd_ = -1; // the display connection's descriptor, -1 where SDL gives none

    bool needsWhole_ = true;   // the window lost its content (a resize) or shows a new surface
    bool needsUpdate_ = false; // the window is to show its surface again (an expose)
    // Until the display has shown the window (its first expose), what is
    // drawn into it would be lost: nothing is presented before, unless the
    // display never says so (then from this time on).
    int64_t hiddenUntilNs_ = 0; // 0: shown
    int64_t frameNs_ = 1'000'000'000 / 60;
    int64_t changedSinceNs_ = 0;   // the first change not shown yet, while drawing; 0 none
    int64_t titleRestoreAtNs_ = 0; // when a message in the title gives way to the title; 0 none

    WindowKeys keys_;
    int saveRequests_ = 0;
    bool closeRequested_ = false;
    bool interrupted_ = false; // Ctrl-C typed into the window

    ScreenRect cursorSpot_;  // where the cursor is
    ScreenRect cursorDrawn_; // where it is drawn in the window; empty when hidden there
    uint8_t cursorColour_ = 7;
    bool blinkOn_ = true;
    int64_t nextBlinkAtNs_ = 0;

    SDL_Surface* converted_ = nullptr; // for window surfaces of other formats
    Damage damage_;
};

} // namespace sdl_window_detail
