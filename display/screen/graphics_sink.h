// Where the graphics screen is shown: the graphics operations tell the sink
// when graphics start and stop and when the surface was drawn on. The screen's
// driver sets it; without one the surface is drawn and shown nowhere.
#pragma once

struct Surface;

struct GraphicsSink {
    // Shows the graphics surface: false where graphics cannot be entered.
    bool (*start)(Surface& graphics) = nullptr;
    // Graphics are closed: back to the text screen or to the terminal.
    void (*stop)() = nullptr;
    // The graphics surface was drawn on.
    void (*changed)() = nullptr;
    // Says on standard error why graphics could not be entered.
    void (*reportFailure)() = nullptr;
};
void setGraphicsSink(const GraphicsSink& sink);
