// The canvas is handed what changed of the shown surface at refresh() and
// while waiting for a key; a wait suspends the program (ASYNCIFY) until the
// page has a key for it: nothing spins.
#include "canvas_presenter.h"

#include "present/damage.h"
#include "present/shown_picture.h"
#include "present/window_keys.h"
#include "text/key_names.h"

#include "system/lasting.h"

#include <array>
#include <emscripten.h>

namespace {

// ---- the page's side: what the page hands the program in its options, as
// organclockPage (web/page/page.js); the programs for node have none.

// The palette, once: 16 RGB triples.
EM_JS(void, pageSetPalette, (const uint8_t* rgb), {
    const page = Module["organclockPage"];
    if (page) {
        page.setPalette(HEAPU8.slice(rgb, rgb + 48));
    }
});

// The rectangle (left, top, width, height) of the 640-pixel-wide picture
// `pixels` (palette numbers) drawn into the canvas.
EM_JS(void, pagePut, (const uint8_t* pixels, int left, int top, int width, int height), {
    const page = Module["organclockPage"];
    if (page) {
        page.put(HEAPU8, pixels, left, top, width, height);
    }
});

// The cursor's rectangle and colour; width 0 hides it.
EM_JS(void, pageCursor, (int left, int top, int width, int height, int colour), {
    const page = Module["organclockPage"];
    if (page) {
        page.cursor(left, top, width, height, colour);
    }
});

EM_JS(void, pageTitle, (const char* title), {
    const page = Module["organclockPage"];
    if (page) {
        page.title(UTF8ToString(title));
    }
});

// What the program does now, for the page's state: 0 runs, 1 waits for a
// line, 2 waits for a key; `shots` the points of the run at which a headless
// run writes a snapshot.
EM_JS(void, pageState, (int waiting, int shots), {
    const page = Module["organclockPage"];
    if (page) {
        page.state(waiting, shots);
    }
});

// Suspends the program until the page has pushed a key.
EM_ASYNC_JS(void, pageAwaitKey, (), {
    const page = Module["organclockPage"];
    if (page) {
        await page.nextKey();
    }
});

// Suspends the program until the browser has had its turn (drawn the page,
// handled its events): while the program works through many keys kept.
EM_ASYNC_JS(void, pageYield, (), {
    if (Module["organclockPage"]) {
        await new Promise(function(resolve) { setTimeout(resolve, 0); });
    }
});

// What the screen shows in words, for a screen reader: the text screen's rows
// (a line each), or which picture is shown and the keys that work.
EM_JS(void, pageScreenText, (const char* utf8), {
    const page = Module["organclockPage"];
    if (page) {
        page.screenText(UTF8ToString(utf8));
    }
});

// The keys that work where the program waits (present/key_hint.h's
// hint_keys), for the touch screen's buttons.
EM_JS(void, pageKeys, (unsigned keys), {
    const page = Module["organclockPage"];
    if (page && page.keys) {
        page.keys(keys);
    }
});

// A saved picture's PNG bytes, which the page downloads.
EM_JS(void, pageSavePicture, (const uint8_t* data, int size), {
    const page = Module["organclockPage"];
    if (page) {
        page.savePicture(HEAPU8.slice(data, data + size));
    }
});

class Canvas;
struct CanvasState {
    Canvas* open = nullptr; // the canvas open, which the page's keys go to
};
Canvas*& openCanvas() {
    return lasting<CanvasState>().open;
}

class Canvas final : public Presenter {
  public:
    explicit Canvas(std::string_view title) {
        uint8_t rgb[48];
        for (std::size_t i = 0; i < 16; ++i) {
            rgb[i * 3] = screenPalette[i].red;
            rgb[i * 3 + 1] = screenPalette[i].green;
            rgb[i * 3 + 2] = screenPalette[i].blue;
        }
        pageSetPalette(rgb);
        pageKeys(workingKeysSent_);
        setTitle(title);
        openCanvas() = this;
    }

    // The program's end: the last screen stays in the canvas.
    ~Canvas() override {
        present();
        pageCursor(0, 0, 0, 0, 0);
        sendWords();
        pageState(0, shots_);
        openCanvas() = nullptr;
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void show(Surface& surface) override {
        shown_ = &surface;
        needsWhole_ = true;
    }

    // The page shows nothing before the program waits: what is drawn
    // meanwhile is shown at the next refresh() or wait.
    bool changed() override { return false; }

    void refresh() override {
        ++shots_; // a headless run writes a snapshot here
        present();
        pageState(0, shots_);
    }

    void checkpoint() override { ++shots_; }

    void setCursor(const ScreenRect& spot, uint8_t colour) override {
        cursor_ = spot;
        cursorColour_ = colour;
    }

    void keepKeys(bool keep) override { keys_.setKeeping(keep); }

    PresenterEvent nextEvent(Wait wait) override {
        if (wait == Wait::no) {
            return {}; // saving comes straight from the page; a page is not closed
        }
        if (wait == Wait::forKeyOrInput) {
            // the page has no standard input: the reader finds its end
            return {PresenterEvent::Kind::inputReady, {}};
        }
        present();
        sendWords();
        Key key{};
        if (!keys_.empty() && emscripten_get_now() - resumedMs_ > busyMs) {
            pageYield(); // the keys of a long paste: the page goes on meanwhile
            resumedMs_ = emscripten_get_now();
        }
        while (!keys_.take(key)) {
            pageState(cursorShown_.empty() ? 2 : 1, shots_);
            pageAwaitKey();
            resumedMs_ = emscripten_get_now();
            present();
        }
        pageState(0, shots_);
        return {PresenterEvent::Kind::key, key};
    }

    void setTitle(std::string_view title) override {
        if (title_ == title) {
            return;
        }
        title_ = title;
        pageTitle(title_.c_str());
    }

    // The page names a saved picture's download itself.
    void showMessage(std::string_view) override {}

    // Told at each input operation, the words (and the keys that work) go to
    // the page when the program waits: once an input operation, not at each
    // echoed character.
    bool readsAloud() const override { return true; }
    void setScreenWords(std::string_view words) override { words_ = words; }
    void setWorkingKeys(unsigned keys) override { workingKeys_ = keys; }

    void push(const Key& key) { keys_.push(key); }

  private:
    void present();
    void sendWords() {
        if (words_ != wordsSent_) {
            wordsSent_ = words_;
            pageScreenText(wordsSent_.c_str());
        }
        if (workingKeys_ != workingKeysSent_) {
            workingKeysSent_ = workingKeys_;
            pageKeys(workingKeysSent_);
        }
    }

    Surface* shown_ = nullptr;
    std::string title_;
    bool needsWhole_ = true;
    WindowKeys keys_;
    ScreenRect cursor_;
    uint8_t cursorColour_ = 7;
    ScreenRect cursorShown_;       // where the page shows the cursor; empty for none
    int shots_ = 0;                // snapshot points: input operations, graphics closed, the end
    std::string words_;            // what the screen shows, in words
    std::string wordsSent_;        // the words the page has
    unsigned workingKeys_ = 0;     // the keys that work where the program waits
    unsigned workingKeysSent_ = 0; // those the page has
    Damage damage_;
    // The longest the program works through kept keys before the browser
    // has its turn, and when it last had it.
    static constexpr double busyMs = 20;
    double resumedMs_ = 0;
};

void Canvas::present() {
    if (shown_ == nullptr) {
        return;
    }
    const ScreenRect changed = shown_->takeChanged();
    std::array<ScreenRect, Damage::maxParts> parts;
    const int count = changed.empty() && !needsWhole_
                          ? 0
                          : damage_.partsToDraw(*shown_, changed, {}, needsWhole_, parts);
    needsWhole_ = false;
    const std::span<const ScreenRect> drawn(parts.data(), static_cast<std::size_t>(count));
    for (const ScreenRect& part : drawn) {
        pagePut(shown_->pixels.data(), part.left, part.top, part.right - part.left + 1,
                part.bottom - part.top + 1);
    }
    damage_.markShown(*shown_, drawn);
    if (cursor_ != cursorShown_) {
        cursorShown_ = cursor_;
        pageCursor(cursor_.left, cursor_.top,
                   cursor_.empty() ? 0 : cursor_.right - cursor_.left + 1,
                   cursor_.empty() ? 0 : cursor_.bottom - cursor_.top + 1, cursorColour_);
    }
}

} // namespace

// ---- called by the page ------------------------------------------------------

extern "C" {

// A key without a character by the browser's name for it (KeyboardEvent.key)
// after the modifiers held ("Enter", "Shift+Tab", "Ctrl+ArrowLeft"): 1 when
// it is a key of the programs (kept for the program), 0 when not (the page
// leaves it to the browser).
EMSCRIPTEN_KEEPALIVE int organclock_named_key(const char* prefixedName) {
    std::string_view name = prefixedName;
    unsigned held = 0;
    for (;;) {
        if (name.starts_with("Shift+")) {
            held |= modifiers::shift;
            name.remove_prefix(6);
        } else if (name.starts_with("Ctrl+")) {
            held |= modifiers::ctrl;
            name.remove_prefix(5);
        } else if (name.starts_with("Alt+")) {
            held |= modifiers::alt;
            name.remove_prefix(4);
        } else {
            break;
        }
    }
    Key key{};
    if (!namedKey(name, held, key)) {
        return 0;
    }
    if (openCanvas() != nullptr) {
        openCanvas()->push(key);
    }
    return 1;
}

// A typed character (a Unicode code point).
EMSCRIPTEN_KEEPALIVE void organclock_character(int codePoint) {
    if (openCanvas() != nullptr && codePoint >= 0x20) {
        openCanvas()->push(characterKey(static_cast<char32_t>(codePoint)));
    }
}

// F12 or the page's button: the screen shown, as a PNG download (none before
// anything is shown).
EMSCRIPTEN_KEEPALIVE void organclock_save_picture() {
    saveShownPicture();
}

} // extern "C"

namespace canvas {

std::unique_ptr<Presenter> open(std::string_view /*programName*/, std::string_view title,
                                std::string& /*why*/) {
    return std::make_unique<Canvas>(title);
}

std::string downloadPicture(const std::vector<uint8_t>& png, std::string_view /*fileName*/) {
    pageSavePicture(png.data(), static_cast<int>(png.size()));
    return {};
}

} // namespace canvas
