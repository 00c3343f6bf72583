// What the graphics operations tell the driver (screen/graphics_sink.h):
// graphics start on the whole run's presenter or on a chart's own, stop, and
// change meanwhile.
#include "present/private/driver_sink.h"

#include "present/private/chart_run.h"
#include "present/private/driver_state.h"
#include "present/private/presenting.h"
#include "present/private/whole_run.h"
#include "system/ends.h"

namespace driver_detail {

namespace {

bool startGraphics(Surface& graphics) {
    ++state().pictures;
    if (state().wholeRun) {
        showGraphics(graphics);
        return true;
    }
    return startChart(graphics);
}

void stopGraphics() {
    state().presenter->checkpoint();
    state().hint.clear();
    state().hintKeys = 0;
    state().pictureWords.clear();
    state().highlightWords.clear();
    if (state().wholeRun) {
        showText();
    } else {
        stopChart();
    }
}

void reportNoGraphics() {
    errorLine(state().name + ": no window for the pictures: " + state().noWindowWhy +
              "; to have them as PNG files without a display, set ORGANCLOCK_SNAPSHOTS to a "
              "folder");
}

} // namespace

GraphicsSink graphicsSink() {
    return {startGraphics, stopGraphics, keepScreen, reportNoGraphics};
}

} // namespace driver_detail
