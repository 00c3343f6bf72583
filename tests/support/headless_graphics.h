// Graphics entered in the test's own process, headless: the screen's
// snapshots go to a folder instead of a window.
#pragma once

#include "screen/graph.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// Fails the calling test when graphics cannot be entered.
inline void startHeadlessGraphics(const std::string& folder) {
    setenv("ORGANCLOCK_SNAPSHOTS", folder.c_str(), 1);
    int driver = 0;
    int mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), 0);
}
