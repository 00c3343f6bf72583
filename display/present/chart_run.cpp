// Without --window: the dialogue on the terminal, and a presenter of its own
// for each chart while it is shown. Keys come from the presenter, and from
// the terminal as well where standard input is one; otherwise the console
// reads standard input as it is, the presenter kept up meanwhile.
#include "present/private/chart_run.h"

#include "console/hooks.h"
#include "console/input_source.h"
#include "present/private/driver_state.h"
#include "present/private/presenting.h"
#include "system/ends.h"
#include "system/terminal.h"

namespace driver_detail {

namespace {

// Keys while a chart is shown and standard input is a terminal: from the
// terminal and from the presenter, as they come.
Key chartKey() {
    for (;;) {
        Key key{};
        if (input_source::takeBufferedKey(key)) {
            return key;
        }
        const PresenterEvent event = state().presenter->nextEvent(Wait::forKeyOrInput);
        if (event.kind == PresenterEvent::Kind::key) {
            return event.key;
        }
        if (event.kind == PresenterEvent::Kind::inputReady && !input_source::readAvailable()) {
            input_source::endOfInput();
        }
        serve(event);
    }
}

// Standard input is no terminal: the console reads it, and the presenter is
// kept up meanwhile.
void waitKeepingChart() {
    for (;;) {
        const PresenterEvent event = state().presenter->nextEvent(Wait::forKeyOrInput);
        if (event.kind == PresenterEvent::Kind::inputReady) {
            return;
        }
        serve(event);
    }
}

int closeChartAtExit(int exitCode) {
    closePresenter();
    return exitCode;
}

} // namespace

bool startChart(Surface& graphics) {
    addExitHook(closeChartAtExit);
    state().presenter = openPresenter(state().noWindowWhy);
    if (state().presenter == nullptr) {
        return false;
    }
    updateTitle();
    state().terminalKeys = terminal::inputIsTerminal();
    if (state().terminalKeys) {
        terminal::setKeyMode(true);
    }
    state().presenter->keepKeys(state().terminalKeys);
    show(graphics);
    state().hooks = {};
    state().hooks.beforeRead = beforeRead;
    state().hooks.keepScreen = keepScreen;
    if (state().terminalKeys) {
        state().hooks.nextKey = chartKey;
        state().hooks.rawBytes = true;
    } else {
        state().hooks.waitForInput = waitKeepingChart;
    }
    console_hooks::set(state().hooks);
    return true;
}

void stopChart() {
    state().hooks = {};
    console_hooks::set(state().hooks);
    if (state().terminalKeys) {
        terminal::setKeyMode(false);
        state().terminalKeys = false;
    }
    state().presenter.reset();
}

} // namespace driver_detail
