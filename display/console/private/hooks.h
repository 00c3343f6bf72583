// The console's own side of its hooks (console/hooks.h).
#pragma once

namespace console_detail {

// Runs the tasks added for the start of an input operation, in the order added.
void runInputStart();

} // namespace console_detail
