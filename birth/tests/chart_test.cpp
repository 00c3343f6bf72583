// The year chart and the twenty-four-hour chart, run headless: the snapshots'
// palette numbers against the places the charts put their points.
#include "activity_oracle.h"
#include "birth_test_support.h"
#include "headless_run.h"
#include "year_chart_check.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// y of organ k's point on day d of the year chart, for the typical person.
int yearPointY(int k, int d) {
    return activity_oracle::yearChartY(k, d, activity_oracle::typicalPerson);
}

std::unique_ptr<HeadlessRun> runCharts(const std::string& input) {
    return runHeadless(birthTables, input);
}

const std::string right = "\x1b[C", left = "\x1b[D", esc = "\x1b";
// The table and the 24-hour part, after the year chart's keys.
const std::string afterTheYearChart = tableAnswers("Name", "Family", "n") + hourRun;

} // namespace

TEST(YearChart, FullChartHasEveryCurvePointAndNothingElse) {
    auto chart = runCharts(tableInput("Name", "Family", "n"));
    ASSERT_EQ(chart->result.exitCode, 0) << chart->result.err;
    Snapshot s = chart->shot(1); // at the first key read
    expectFullYearChart(s, activity_oracle::typicalPerson);
    // The frame, a legend line, a percent label and the label strip.
    EXPECT_EQ(s.at(25, 8), 8);
    EXPECT_EQ(s.at(395, 309), 8);
    for (int p = 0; p < 12; ++p) {
        const int colours[12] = {10, 2, 7, 15, 14, 6, 4, 12, 13, 5, 3, 11};
        int lit = 0;
        for (int y = 8 + 20 * p; y < 16 + 20 * p; ++y) {
            for (int x = 430; x < 430 + 24 * 8; ++x) {
                lit += s.at(x, y) == colours[p];
                EXPECT_TRUE(s.at(x, y) == colours[p] || s.at(x, y) == 0);
            }
        }
        EXPECT_GT(lit, 100) << "legend line " << p;
    }
}

TEST(YearChart, SelectionWipesMovesAndAddsCurves) {
    // Any key wipes; Right to TR, Enter; Left twice to F, Enter; Esc; one more key.
    auto chart = runCharts(typicalEntry + "x" + right + "\r" + left + left + "\r" + esc + "z" +
                           afterTheYearChart);
    ASSERT_EQ(chart->result.exitCode, 0) << chart->result.err;
    // Key reads: 1 full, 2 wiped, 3 after code 0, 4 TR highlighted, 5 TR curve,
    // 6/7 Left, 8/9 Left, 10 F curve, 11 after Esc; then CloseGraph.
    ASSERT_GE(chart->files.size(), 12u);

    Snapshot wiped = chart->shot(2);
    expectPlotArea(wiped, [](int, int) { return 0; });
    for (int x = 1; x <= 399; ++x) {
        EXPECT_NE(wiped.at(x, 346), 8) << "no highlight before the next key";
    }

    auto box = [](const Snapshot& s, int organ) {
        // the box's bottom rows lie below the labels
        for (int x = 33 * organ + 3; x <= 33 * organ + 35; ++x) {
            if (s.at(x, 347) != 8 || s.at(x, 332) != 8) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(box(chart->shot(3), 0));
    Snapshot tr = chart->shot(5);
    EXPECT_TRUE(box(tr, 1));
    std::vector<int> curves(640 * 480, -1);
    for (int d = 0; d <= 365; ++d) {
        curves[static_cast<std::size_t>(yearPointY(1, d) * 640 + 26 + d)] = 11;
    }
    expectPlotArea(tr, [&](int x, int y) {
        int e = curves[static_cast<std::size_t>(y * 640 + x)];
        return e >= 0 ? e : isYearGrid(x, y) ? 8 : 0;
    });

    Snapshot f = chart->shot(10);
    EXPECT_TRUE(box(f, 11));
    // Two-pixel traces stay under the boxes left behind, not under the rest.
    for (int organ : {0, 1}) {
        for (int x = 33 * organ + 3; x <= 33 * organ + 35; ++x) {
            EXPECT_EQ(f.at(x, 346), 8);
            EXPECT_EQ(f.at(x, 347), 8);
            EXPECT_NE(f.at(x, 345), 8) << "strip cleared down to row 345";
        }
    }
    for (int x = 33 * 5 + 3; x <= 33 * 5 + 35; ++x) {
        EXPECT_EQ(f.at(x, 346), 0);
    }
    // The TR curve is still there, with F's drawn over the new grid.
    for (int d = 0; d <= 365; ++d) {
        curves[static_cast<std::size_t>(yearPointY(11, d) * 640 + 26 + d)] = 2;
    }
    expectPlotArea(f, [&](int x, int y) {
        int e = curves[static_cast<std::size_t>(y * 640 + x)];
        bool grid = isYearGrid(x, y);
        if (e == 11 && grid) {
            return 8; // the TR pass's curve lies under the grid of later passes
        }
        return e >= 0 ? e : grid ? 8 : 0;
    });
}

TEST(YearChart, ArrowAsTheFirstKeyAndWrapping) {
    struct Case {
        const char* name;
        std::string keys;
        std::size_t snapshot;
        int organ;
    };
    std::string twelveRights = "x";
    for (int i = 0; i < 12; ++i) {
        twelveRights += right;
    }
    twelveRights += "q";
    const Case cases[] = {
        // the wiping key's second code moves the selection at once
        {"right first", right, 3, 1},
        {"left first", left, 3, 11},
        {"twelve rights", twelveRights, 27, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = runCharts(typicalEntry + c.keys + esc + "z" + afterTheYearChart);
        ASSERT_EQ(chart->result.exitCode, 0) << chart->result.err;
        Snapshot s = chart->shot(c.snapshot);
        for (int organ = 0; organ < 12; ++organ) {
            bool lit = s.at(33 * organ + 3, 347) == 8 && s.at(33 * organ + 35, 332) == 8;
            EXPECT_EQ(lit, organ == c.organ) << "box " << organ;
        }
    }
}

TEST(HourChart, PointsOfTheTypicalDay) {
    auto chart = runCharts(tableInput("Name", "Family", "n"));
    ASSERT_EQ(chart->result.exitCode, 0) << chart->result.err;
    // Year chart: 2 key reads and CloseGraph; the hour chart's first key read is next.
    ASSERT_EQ(chart->files.size(), 8u);
    Snapshot s = chart->shot(5);
    for (int x : {52, 340}) {
        EXPECT_EQ(s.at(x, 130), 10) << "VB at x " << x;
        EXPECT_EQ(s.at(x, 86), 2) << "F at x " << x;
    }
    EXPECT_EQ(s.at(51, 9), 8);
    EXPECT_EQ(s.at(343, 311), 8);
    // After the wiping key the plot area is empty.
    Snapshot wiped = chart->shot(6);
    for (int y = 10; y <= 310; ++y) {
        for (int x = 52; x <= 342; ++x) {
            ASSERT_EQ(wiped.at(x, y), 0) << x << "," << y;
        }
    }
}

TEST(Birth, NoDisplayEndsAfterTheEntry) {
    RunResult r = runProgram({birthTables},
                             typicalEntry + yearChartKeys + tableAnswers("Name", "Family", "n"),
                             withoutDisplay());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, typicalEntryDialogue);
    // One line says why, and how to have the pictures all the same.
    EXPECT_EQ(r.err, "birth-tables: no window for the pictures: no display (neither DISPLAY "
                     "nor WAYLAND_DISPLAY is set); to have them as PNG files without a "
                     "display, set ORGANCLOCK_SNAPSHOTS to a folder\n");
}

TEST(HourChart, SelectionMovesTheBoxAndAddsCurves) {
    // On the 24-hour chart: any key wipes; Right to TR, Enter; Left back to VB; Esc; a line.
    auto chart = runCharts(typicalEntry + yearChartKeys + tableAnswers("Name", "Family", "n") +
                           "1\n1\nx" + right + "\r" + left + esc + "\nn\n\n");
    ASSERT_EQ(chart->result.exitCode, 0) << chart->result.err;
    // The year chart makes 4 pictures; the hour chart's key reads are 5 to 11,
    // its discard line 12 and its CloseGraph 13.
    ASSERT_EQ(chart->files.size(), 13u);
    // 1 January, born at 0:00 (birth time index 24).
    auto hourPointY = [](int k, int s) {
        return activity_oracle::hourChartY(k, 1, s, 24, activity_oracle::typicalPerson);
    };
    Snapshot tr = chart->shot(9); // after Enter on TR
    for (int x = 36; x <= 68; ++x) {
        EXPECT_EQ(tr.at(x, 332), 8);
        EXPECT_EQ(tr.at(x, 348), 8);
    }
    for (int s = 0; s <= 288; ++s) {
        EXPECT_EQ(tr.at(52 + s, hourPointY(1, s)), 11) << "TR at step " << s;
    }
    int others = 0;
    for (int y = 10; y <= 310; ++y) {
        for (int x = 53; x <= 342; ++x) {
            int c = tr.at(x, y);
            others += c != 0 && c != 8 && c != 11;
        }
    }
    EXPECT_EQ(others, 0) << "only TR's curve on the grid";

    Snapshot vb = chart->shot(11); // after Left back to VB
    for (int x = 3; x <= 35; ++x) {
        EXPECT_EQ(vb.at(x, 332), 8);
        EXPECT_EQ(vb.at(x, 348), 8);
    }
    for (int x = 36; x <= 68; ++x) {
        EXPECT_EQ(vb.at(x, 347), 8) << "trace under TR's box";
        EXPECT_EQ(vb.at(x, 348), 8) << "trace under TR's box";
        EXPECT_EQ(vb.at(x, 346), 0) << "strip cleared down to row 346";
    }
}
