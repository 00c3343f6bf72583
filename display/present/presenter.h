// A presenter shows the screen somewhere: in an SDL window, as PNG snapshots,
// or in a page's canvas. It shows one 640x480 surface at a time (the text
// screen or the graphics screen), and brings what the user does there: keys,
// a request to save the picture, a request to close.
//
// The driver (present/driver.h) decides what is shown when; a presenter only
// shows it, as cheaply as it can: what changed, not the whole surface again.
#pragma once

#include "screen/surface.h"
#include "text/keys.h"

#include <cstdint>
#include <string_view>

struct PresenterEvent {
    enum class Kind {
        none,        // nothing (only where the caller did not wait)
        key,         // a key typed into the presenter: `key`
        inputReady,  // standard input can be read
        closed,      // the user asked to close it
        interrupted, // the user typed Ctrl-C there
        saveRequest, // the user asked to save the picture shown (F12)
    };
    Kind kind = Kind::none;
    Key key{};
};

// How long nextEvent waits.
enum class Wait {
    no,            // only what is pending of closing and saving; keys stay kept
    forKey,        // until a key or a request
    forKeyOrInput, // until a key, a request or standard input is readable
};

class Presenter {
  public:
    virtual ~Presenter() = default;

    // From now on `surface` is shown, whole at the next refresh.
    virtual void show(Surface& surface) = 0;
    // The shown surface was drawn on while the program draws without reading.
    // True where the presenter looked at the user's doings meanwhile (a
    // request may be pending).
    virtual bool changed() = 0;
    // The program is about to read input: what changed is shown now.
    virtual void refresh() = 0;
    // A point of the run a headless run keeps: graphics close, the run ends.
    virtual void checkpoint() {}
    // Where the text cursor is (an empty rectangle: none), shown blinking.
    virtual void setCursor(const ScreenRect& spot, uint8_t colour) = 0;
    // Whether keys typed into the presenter are kept for nextEvent; either
    // way, those kept so far are dropped.
    virtual void keepKeys(bool keep) = 0;
    // The next event: requests first, then kept keys, then, as `wait` says,
    // whatever comes first.
    virtual PresenterEvent nextEvent(Wait wait) = 0;
    virtual void setTitle(std::string_view title) = 0;
    // The keys the presenter serves itself, named in the title while the text
    // screen is shown ("F12: save picture"); none by default.
    virtual std::string_view ownKeys() const { return {}; }
    // A message of the presenter's own, in place of the title for a while.
    virtual void showMessage(std::string_view message) = 0;
    // Whether someone watches: false where nobody can answer (snapshots).
    virtual bool watched() const { return true; }
    // Whether the presenter tells a screen reader what the screen shows; if
    // so, it is told in words at every input operation, when a run-time
    // error is shown and at the end: the text screen's rows, or which picture
    // is shown, the organ highlighted on it and the keys that work.
    virtual bool readsAloud() const { return false; }
    virtual void setScreenWords(std::string_view /*words*/) {}
    // The keys that work where the program waits (present/key_hint.h's
    // hint_keys), told with the title, for a presenter that offers buttons
    // for them.
    virtual void setWorkingKeys(unsigned /*keys*/) {}
};
