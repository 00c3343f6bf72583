// The driver as the graphics operations' sink (driver_sink.cpp).
#pragma once

#include "screen/graphics_sink.h"

namespace driver_detail {

// Graphics start on the whole run's presenter or on a chart's own, stop, and
// change meanwhile.
GraphicsSink graphicsSink();

} // namespace driver_detail
