// The driver's start: which of the two runs, the graphics operations' sink,
// a run-time error's report on the whole run's screen; and the key hint and
// the picture's words.
#include "present/driver.h"

#include "console/input_source.h"
#include "present/key_hint.h"
#include "present/private/driver_sink.h"
#include "present/private/driver_state.h"
#include "present/private/error_screen.h"
#include "present/private/presenting.h"
#include "present/private/whole_run.h"
#include "system/ends.h"
#include "system/terminal.h"

void startPresenting(std::string_view name, bool wholeRun, const PresentPlatform& platform) {
    driver_detail::DriverState& driver = driver_detail::state();
    driver.name = name;
    driver.platform = platform;
    driver.wholeRun = wholeRun;
    setGraphicsSink(driver_detail::graphicsSink());
    if (wholeRun) {
        driver_detail::startWholeRun();
        setReportScreen(driver_detail::showError);
    } else if (driver_detail::snapshotFolder().empty() && platform.prepareWindow != nullptr) {
        // Someone at a terminal is told at once that the charts will find no
        // display, not after answering the whole dialogue; a script's
        // standard error stays as it is.
        if (platform.missingDisplay != nullptr && terminal::inputIsTerminal()) {
            if (const std::string why = platform.missingDisplay(); !why.empty()) {
                errorLine(std::string(name) + ": " + why +
                          ": the pictures will need one, or ORGANCLOCK_SNAPSHOTS naming a "
                          "folder for them as PNG files");
            }
        }
        // The window's machinery gets ready while the user answers the
        // dialogue, so that the first chart opens at once.
        input_source::whenIdle(
            [] { driver_detail::state().platform.prepareWindow(driver_detail::state().name); });
    }
}

void setKeyHint(std::string_view hint, unsigned keys) {
    driver_detail::state().hint = hint;
    driver_detail::state().hintKeys = keys;
    if (driver_detail::state().presenter != nullptr) {
        driver_detail::updateTitle();
    }
}

void setPictureWords(std::string_view words) {
    driver_detail::state().pictureWords = words;
}

void setHighlightWords(std::string_view words) {
    driver_detail::state().highlightWords = words;
}
