// A run-time error in the whole run: its report in light red on the text
// screen, which a watched presenter keeps until a key is pressed or it is
// closed; then the program ends with the error's exit code.
#include "present/private/error_screen.h"

#include "present/key_hint.h"
#include "present/private/driver_state.h"
#include "present/private/presenting.h"
#include "present/private/whole_run.h"
#include "screen/graph.h"
#include "screen/text_screen.h"

namespace driver_detail {

void showError(std::string_view report) {
    if (graphicsActive()) {
        CloseGraph();
    }
    state().lineWaiting = false;
    if (state().text->column() != 0) {
        state().text->lineEnd(); // the report starts a row of its own
    }
    state().text->setColour(12);
    state().text->write(report);
    settleText();
    if (!state().presenter->watched()) {
        return;
    }
    showCursor();
    setKeyHint("any key: close", hint_keys::any);
    tellScreenWords();                 // read out now, not after the key
    state().presenter->keepKeys(true); // keys typed before the report do not close it
    // A key, a close request or Ctrl-C closes the report: the program ends
    // with the error's exit code, not as on Ctrl-C.
    for (;;) {
        const PresenterEvent event = state().presenter->nextEvent(Wait::forKey);
        if (event.kind == PresenterEvent::Kind::key || event.kind == PresenterEvent::Kind::closed ||
            event.kind == PresenterEvent::Kind::interrupted) {
            break;
        }
        serve(event);
    }
}

} // namespace driver_detail
