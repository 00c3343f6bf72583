// The screen's driver's state, in one place, for its files (each of one job):
// driver.cpp (the start), presenting.cpp (what either run does with its
// presenter), chart_run.cpp (a presenter for each chart), whole_run.cpp (the
// whole run on one presenter), error_screen.cpp (a run-time error's report
// on the whole run's screen), driver_sink.cpp (what the graphics operations
// tell the driver) and shown_picture.cpp (F12: the picture shown, saved).
#pragma once

#include "console/hooks.h"
#include "present/platform.h"
#include "present/presenter.h"
#include "screen/text_screen.h"

#include "system/lasting.h"

#include <memory>
#include <string>

namespace driver_detail {

struct DriverState {
    std::string name;
    std::string hint;
    unsigned hintKeys = 0;      // the hint's keys (present/key_hint.h)
    std::string pictureWords;   // what the picture is, for a screen reader
    std::string highlightWords; // the organ highlighted on it
    PresentPlatform platform;
    // The whole run on one presenter (--window); otherwise one per chart.
    bool wholeRun = false;
    std::unique_ptr<Presenter> presenter; // for the whole run, or while a chart is shown
    Surface* shown = nullptr;             // the surface shown last, kept after the end for F12
    bool terminalKeys = false;            // keys from the terminal too while a chart is shown
    bool lineWaiting = false;             // a line read waits for keys: the cursor shows
    std::string noWindowWhy;              // why a chart's presenter could not be opened
    int pictures = 0;                     // graphics screens shown so far
    std::unique_ptr<TextScreen> text;     // the whole run's text screen (made only for it)
    console_hooks::Hooks hooks;
};

inline DriverState& state() {
    return lasting<DriverState>();
}

// The text screen's pixels up to date (it moves its picture up once for the
// rows scrolled since): before a presenter looks at them.
inline void settleText() {
    if (state().text != nullptr) {
        state().text->settle();
    }
}

} // namespace driver_detail
