// The year chart's plot area as a snapshot should show it: the grid, and
// the curve points where the activity oracle puts them.
#pragma once

#include "activity_oracle.h"
#include "snapshot.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

// The organ colours in phase order.
inline constexpr int phaseColour[12] = {10, 11, 3, 5, 13, 12, 4, 6, 14, 15, 7, 2};

// The grid inside the year chart's frame (x 26..394, y 9..308).
inline bool isYearGrid(int x, int y) {
    bool vertical = x >= 57 && x <= 367 && (x - 26) % 31 == 0 && y >= 10;
    bool horizontal = y >= 40 && y <= 280 && (310 - y) % 30 == 0;
    bool tick = x >= 26 && (x - 26) % 31 == 0 && x <= 367 && y >= 307;
    return vertical || horizontal || tick;
}

// Checks the year chart's plot area: each pixel is the expected one.
inline void expectPlotArea(const Snapshot& s, const std::function<int(int, int)>& expected) {
    int wrong = 0;
    for (int y = 9; y <= 308; ++y) {
        for (int x = 26; x <= 394; ++x) {
            if (s.at(x, y) != expected(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << s.at(x, y)
                              << ", expected " << expected(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The full year chart of the person: every organ's point on days 1..365, the
// organ with the higher phase index drawn last, over the grid.
inline void expectFullYearChart(const Snapshot& s, const activity_oracle::Person& person) {
    std::vector<int> expected(640 * 480, -1);
    for (int d = 1; d <= 365; ++d) {
        for (int k = 0; k < 12; ++k) {
            int y = activity_oracle::yearChartY(k, d, person);
            ASSERT_GE(y, 9);
            ASSERT_LE(y, 276);
            expected[static_cast<std::size_t>(y * 640 + 26 + d)] = phaseColour[k];
        }
    }
    expectPlotArea(s, [&](int x, int y) {
        int e = expected[static_cast<std::size_t>(y * 640 + x)];
        return e >= 0 ? e : isYearGrid(x, y) ? 8 : 0;
    });
}
