/*
 * Gives the library-style drawing calls one shared surface and one pair of current colours.
 * InitGraph resets the colours, starts the sink if graphics are off, clears the surface and leaves
 * a result for GraphResult to read. The drawing calls hand their coordinates to the surface
 * functions, which clip them, and then notify the sink. Drawing does not check that graphics are
 * active.
 */
#include "screen/graph.h"

#include "screen/graphics_sink.h"
#include "screen/surface.h"
#include "system/ends.h"

#include "system/lasting.h"

namespace {

struct GraphState {
    Surface surface;
    uint8_t drawColour = 15;
    uint8_t fillColour = 15;
    int result = 0;
    bool active = false;
    bool drawnOn = false; // the surface may hold a picture
    GraphicsSink sink;
};
GraphState& graph() {
    return lasting<GraphState>();
}

void changed() {
    if (graph().sink.changed != nullptr) {
        graph().sink.changed();
    }
}

constexpr int notDetected = -2;
constexpr int vgaDriver = 9;
constexpr int vgaHigh = 2;

} // namespace

void enterGraphics() {
    int driver = 0;
    int mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != 0) {
        if (graph().sink.reportFailure != nullptr) {
            graph().sink.reportFailure();
        }
        endProgram(1);
    }
}

void InitGraph(int& driver, int& mode, const char* /*driverPath*/) {
    graph().drawColour = 15;
    graph().fillColour = 15;
    if (!graph().active) {
        // With no start callback graphics count as entered. On failure active stays false, so the
        // next InitGraph tries again, and driver and mode keep the caller's values.
        if (graph().sink.start != nullptr && !graph().sink.start(graph().surface)) {
            graph().result = notDetected;
            return;
        }
        graph().active = true;
    }
    // Cleared to colour 0: a surface never drawn on is so already, untouched.
    if (graph().drawnOn) {
        clearSurface(graph().surface);
    } else {
        // No pixel is written here, yet the whole screen is marked so that the first picture is
        // shown in full.
        graph().surface.changed = wholeScreen;
        graph().drawnOn = true;
    }
    changed();
    graph().result = 0;
    driver = vgaDriver;
    mode = vgaHigh;
}

int GraphResult() {
    return graph().result;
}

void CloseGraph() {
    if (!graph().active) {
        return;
    }
    // Cleared before stop runs, so graphicsActive already answers false inside the callback.
    graph().active = false;
    if (graph().sink.stop != nullptr) {
        graph().sink.stop();
    }
}

void SetColor(int colour) {
    // Keeps the low four bits: 16 becomes 0 and 17 becomes 1.
    graph().drawColour = static_cast<uint8_t>(colour & 15);
}

void SetFillStyle(int /*pattern*/, int colour) {
    graph().fillColour = static_cast<uint8_t>(colour & 15);
}

void Line(int x1, int y1, int x2, int y2) {
    drawLine(graph().surface, x1, y1, x2, y2, graph().drawColour);
    changed();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    drawLine(graph().surface, x1, y1, x2, y1, graph().drawColour);
    drawLine(graph().surface, x2, y1, x2, y2, graph().drawColour);
    drawLine(graph().surface, x2, y2, x1, y2, graph().drawColour);
    drawLine(graph().surface, x1, y2, x1, y1, graph().drawColour);
    changed();
}

void Bar(int x1, int y1, int x2, int y2) {
    fillBar(graph().surface, x1, y1, x2, y2, graph().fillColour);
    changed();
}

void OutTextXY(int x, int y, std::string_view text) {
    drawText8x8(graph().surface, x, y, text, graph().drawColour);
    if (!text.empty()) {
        changed();
    }
}

void PutPixel(int x, int y, int colour) {
    putPixel(graph().surface, x, y, static_cast<uint8_t>(colour & 15));
    changed();
}

const uint8_t* surfacePixels() {
    return graph().surface.pixels.data();
}

int surfacePixel(int x, int y) {
    // Checked first because at() just computes an index: (640, 0) would read pixel (0, 1).
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) {
        return -1;
    }
    return graph().surface.at(x, y);
}

bool graphicsActive() {
    return graph().active;
}

void setGraphicsSink(const GraphicsSink& sink) {
    graph().sink = sink;
}
