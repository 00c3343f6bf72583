// The window presenter of the web page: the 640x480 surface in a canvas, and
// the keys typed into the page.
//
// The page (page.js) owns the canvas, the cursor's layer over it, the line
// under it and the keys; this file hands it what changed of the shown surface,
// at refresh() and wait(), and keeps the keys the page pushes. wait() suspends
// the program (ASYNCIFY) until the page has a key for it: nothing spins. At
// the first wait of each input operation the page also gets the screen's text
// for screen readers.
#include "window.h"

#include "key_names.h"
#include "png_encoding.h"
#include "private/console_hooks.h"
#include "private/window_keys.h"
#include "screen.h"
#include "text_screen.h"

#include <array>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

struct WindowState {
    bool open = false;
    Surface* shown = nullptr;
    Surface* text = nullptr; // the surface the window opened with: the text screen
    std::string title = "organclock";
    bool needsWhole = false;
    WindowKeys keys;
    window::CursorSpot cursor = nullptr;
    ScreenRect cursorShown; // where the page shows the cursor; empty for none
    std::array<uint8_t, screenWidth * screenHeight> presented{}; // what the canvas shows
    bool textDue = true; // the screen's text goes to the page at the next wait
    int pictures = 0;    // graphics screens shown so far
};
WindowState win;

// ---- the page's side ---------------------------------------------------------

// The palette, once: 16 RGB triples.
EM_JS(void, pageSetPalette, (const uint8_t* rgb), {
    const page = globalThis.organclockPage;
    if (page) {
        page.setPalette(HEAPU8.slice(rgb, rgb + 48));
    }
});

// The rectangle (left, top, width, height) of the 640-pixel-wide picture
// `pixels` (palette numbers) drawn into the canvas.
EM_JS(void, pagePut, (const uint8_t* pixels, int left, int top, int width, int height), {
    const page = globalThis.organclockPage;
    if (page) {
        page.put(HEAPU8, pixels, left, top, width, height);
    }
});

// The cursor's rectangle and colour; width 0 hides it.
EM_JS(void, pageCursor, (int left, int top, int width, int height, int colour), {
    const page = globalThis.organclockPage;
    if (page) {
        page.cursor(left, top, width, height, colour);
    }
});

EM_JS(void, pageTitle, (const char* title), {
    const page = globalThis.organclockPage;
    if (page) {
        page.title(UTF8ToString(title));
    }
});

// What the program does now, for the page's state: 0 runs, 1 waits for a
// line, 2 waits for a key; `shots` the points of the run at which a headless
// run writes a snapshot.
EM_JS(void, pageState, (int waiting, int shots), {
    const page = globalThis.organclockPage;
    if (page) {
        page.state(waiting, shots);
    }
});

// Suspends the program until the page has pushed a key.
EM_ASYNC_JS(void, pageAwaitKey, (), {
    const page = globalThis.organclockPage;
    if (page) {
        await page.nextKey();
    }
});

// The screen as a PNG file's bytes, which the page downloads under the
// program's name and the local time.
EM_JS(void, pageSavePicture, (const uint8_t* data, int size), {
    const page = globalThis.organclockPage;
    if (page) {
        page.savePicture(HEAPU8.slice(data, data + size));
    }
});

// The screen's text for a screen reader: the text screen's rows, or on a
// picture which picture it is and the keys that work (the title's words).
EM_JS(void, pageScreenText, (const char* utf8), {
    const page = globalThis.organclockPage;
    if (page) {
        page.screenText(UTF8ToString(utf8));
    }
});

int shots = 0; // snapshot points: input operations, graphics closed

// Rows of the rectangle that differ from what the canvas shows, narrowed to
// the columns that differ: only they are put into the canvas.
ScreenRect differing(const ScreenRect& rect) {
    ScreenRect found;
    const uint8_t* now = win.shown->pixels.data();
    for (int y = rect.top; y <= rect.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * screenWidth;
        int x = rect.left;
        while (x <= rect.right && now[row + x] == win.presented[row + x]) {
            ++x;
        }
        if (x > rect.right) {
            continue;
        }
        int last = rect.right;
        while (now[row + last] == win.presented[row + last]) {
            --last;
        }
        found.add({x, y, last, y});
    }
    return found;
}

void present() {
    if (!win.open || win.shown == nullptr) {
        return;
    }
    ScreenRect changed = win.shown->takeChanged();
    if (win.needsWhole) {
        changed = wholeScreen;
        win.needsWhole = false;
    }
    if (!changed.empty()) {
        const ScreenRect part = differing(changed);
        if (!part.empty()) {
            pagePut(win.shown->pixels.data(), part.left, part.top, part.right - part.left + 1,
                    part.bottom - part.top + 1);
            for (int y = part.top; y <= part.bottom; ++y) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(part.left);
                std::memcpy(win.presented.data() + at, win.shown->pixels.data() + at,
                            static_cast<std::size_t>(part.right - part.left + 1));
            }
        }
    }
    ScreenRect spot;
    uint8_t colour = 7;
    if (win.cursor == nullptr || !win.cursor(spot, colour)) {
        spot = {};
    }
    if (spot != win.cursorShown) {
        win.cursorShown = spot;
        pageCursor(spot.left, spot.top, spot.empty() ? 0 : spot.right - spot.left + 1,
                   spot.empty() ? 0 : spot.bottom - spot.top + 1, colour);
    }
}

void sendScreenText() {
    win.textDue = false;
    const TextScreen* screen = console_hooks::textScreen();
    std::string text;
    if (screen != nullptr && win.shown == &screen->surface()) {
        for (int row = 0; row < TextScreen::rows; ++row) {
            text += screen->rowText(row);
            text += '\n';
        }
    } else {
        // The title is the program's name and, after a dash, the keys that work.
        constexpr std::string_view dash = " \u2014 ";
        const std::size_t at = win.title.find(dash);
        text = win.title.substr(0, at) + ", picture " + std::to_string(win.pictures) + ".";
        if (at != std::string::npos) {
            text += " Keys: " + win.title.substr(at + dash.size()) + ".";
        }
    }
    pageScreenText(text.c_str());
}

} // namespace

// ---- called by the page ------------------------------------------------------

extern "C" {

// A key without a character by its browser name with the modifiers held
// ("Enter", "Shift+Tab", "Ctrl+ArrowLeft"): 1 when it is a key of the
// programs (kept for the program), 0 when not (the page leaves it to the
// browser).
EMSCRIPTEN_KEEPALIVE int organclock_named_key(const char* name) {
    Key key{};
    if (!keyOfName(name, key)) {
        return 0;
    }
    win.keys.push(key);
    return 1;
}

// A typed character (a Unicode code point).
EMSCRIPTEN_KEEPALIVE void organclock_character(int codePoint) {
    if (codePoint >= 0x20) {
        win.keys.push(characterKey(static_cast<char32_t>(codePoint)));
    }
}

// F12 or the page's button: the screen shown, as a PNG download (none before
// anything is shown).
EMSCRIPTEN_KEEPALIVE void organclock_save_picture() {
    if (win.shown != nullptr) {
        const std::vector<uint8_t> png =
            encodePalettePng(win.shown->pixels.data(), screenWidth, screenHeight);
        pageSavePicture(png.data(), static_cast<int>(png.size()));
    }
}

} // extern "C"

namespace window {

bool startVideo() {
    return true;
}

std::string_view failure() {
    return "the page has no canvas";
}

bool open(std::string_view title, Surface* shown) {
    if (win.open) {
        return true;
    }
    uint8_t rgb[48];
    for (int i = 0; i < 16; ++i) {
        rgb[i * 3] = screenPalette[i].red;
        rgb[i * 3 + 1] = screenPalette[i].green;
        rgb[i * 3 + 2] = screenPalette[i].blue;
    }
    pageSetPalette(rgb);
    win.open = true;
    win.shown = shown;
    win.text = shown;
    win.keys.clear();
    win.needsWhole = true;
    win.presented.fill(0xFF); // nothing shown yet
    setTitle(title);
    pageTitle(win.title.c_str());
    return true;
}

void show(Surface* shown) {
    if (win.shown != win.text && shown == win.text) {
        ++shots; // graphics closed: a headless run writes a snapshot here
    }
    if (shown != win.text) {
        ++win.pictures;
    }
    win.shown = shown;
    win.needsWhole = true;
    win.textDue = true;
}

void close() {
    win.open = false;
    win.keys.clear();
}

void shutdown() {
    present(); // the last screen stays in the canvas
    if (win.shown != nullptr) {
        ++shots; // after the last output
    }
    pageCursor(0, 0, 0, 0, 0);
    if (win.shown != nullptr) {
        sendScreenText();
    }
    pageState(0, shots);
    close();
}

bool isOpen() {
    return win.open;
}

void setTitle(std::string_view title) {
    if (win.title == title) {
        return;
    }
    win.title = title;
    win.textDue = true;
    if (win.open) {
        pageTitle(win.title.c_str());
    }
}

void setPictureName(std::string_view name) {
    (void)name; // the page names saved pictures after its program
}

void markChanged() {
    // The page shows nothing before the program waits: what is drawn meanwhile
    // is shown at the next refresh() or wait().
}

void refresh() {
    // Called at the start of every input operation.
    ++shots;
    win.textDue = true;
    present();
    pageState(0, shots);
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
    (void)action; // a page is not closed by the program's user: it is left
}

bool wasClosed() {
    return false;
}

bool wait(bool watchInput) {
    if (watchInput) {
        return true; // the page has no standard input: let the reader find its end
    }
    present();
    if (win.textDue) {
        sendScreenText(); // once an input operation: not at each echoed character
    }
    while (win.keys.empty()) {
        pageState(win.cursorShown.empty() ? 2 : 1, shots);
        pageAwaitKey();
        present();
    }
    pageState(0, shots);
    return false;
}

} // namespace window
