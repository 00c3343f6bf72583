// A run-time error's report on the whole run's screen (error_screen.cpp).
#pragma once

#include <string_view>

namespace driver_detail {

// The report in light red on the text screen; a watched presenter stays until
// a key is pressed or it is closed.
void showError(std::string_view report);

} // namespace driver_detail
