// With --window: the whole run on one presenter, the text screen for the
// dialogue and the graphics screen for the charts. Keys come from the
// presenter where someone watches it, else (the snapshots) from standard
// input; typed lines are echoed on the text screen, the cursor shown while
// a line waits for keys.
#include "present/private/whole_run.h"

#include "console/hooks.h"
#include "console/input_source.h"
#include "present/private/driver_state.h"
#include "present/private/presenting.h"
#include "screen/graph.h"
#include "screen/text_screen.h"
#include "system/ends.h"

#include <memory>

namespace driver_detail {

namespace {

Key presenterKey() {
    for (;;) {
        settleText(); // the line's echo may have scrolled the screen
        showCursor();
        const PresenterEvent event = state().presenter->nextEvent(Wait::forKey);
        if (event.kind == PresenterEvent::Kind::key) {
            return event.key;
        }
        serve(event);
    }
}

Key scriptedKey() {
    return input_source::takeKey(KeyBytes::utf8);
}

void lineWait(bool waiting) {
    state().lineWaiting = waiting;
    showCursor();
}

int endWholeRun(int exitCode) {
    settleText();
    tellScreenWords();
    state().presenter->checkpoint(); // after the last output
    closePresenter();
    return exitCode;
}

} // namespace

// The cursor: the two lowest pixel rows of the cell at the input position.
void showCursor() {
    ScreenRect spot;
    if (state().lineWaiting && !graphicsActive()) {
        const int left = state().text->column() * TextScreen::cellWidth;
        const int bottom = (state().text->row() + 1) * TextScreen::cellHeight - 1;
        spot = {left, bottom - 1, left + TextScreen::cellWidth - 1, bottom};
    }
    state().presenter->setCursor(spot, static_cast<uint8_t>(state().text->colour()));
}

void startWholeRun() {
    state().text = std::make_unique<TextScreen>();
    std::string why;
    state().presenter = openPresenter(why);
    if (state().presenter == nullptr) {
        errorLine(state().name + ": cannot open a window: " + why);
        endProgram(1);
    }
    if (state().presenter->watched()) {
        state().presenter->keepKeys(true);
        state().hooks.nextKey = presenterKey;
        state().hooks.lineWait = lineWait;
    } else {
        state().hooks.nextKey = scriptedKey;
    }
    show(state().text->surface());
    updateTitle();
    state().hooks.beforeRead = beforeRead;
    state().hooks.keepScreen = keepScreen;
    state().hooks.echo = true;
    state().hooks.textScreen = state().text.get();
    console_hooks::set(state().hooks);
    addExitHook(endWholeRun);
}

void showGraphics(Surface& graphics) {
    state().hooks.echo = false;
    console_hooks::set(state().hooks);
    show(graphics);
}

void showText() {
    state().hooks.echo = true;
    console_hooks::set(state().hooks);
    show(state().text->surface());
    updateTitle();
}

} // namespace driver_detail
