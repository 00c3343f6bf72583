// Without --window, a presenter for each chart while it is shown
// (chart_run.cpp).
#pragma once

struct Surface;

namespace driver_detail {

// Opens the chart's presenter and shows `graphics` there, keys from it (and
// from the terminal where standard input is one); false where no presenter
// can be had (noWindowWhy says why).
bool startChart(Surface& graphics);
// The chart's presenter closed: input from standard input alone again.
void stopChart();

} // namespace driver_detail
