// The first picture, at the first key read: frame, legend with the cycle
// years, year hand and organ wheel, pixel by pixel.
#include "pictures_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct YearCase {
    int year;
    int wheelIndex;
    int handX, handY; // the hand's end point
    int cycleStart;
};

constexpr YearCase yearCases[] = {
    {1900, 9, 195, 365, 1900}, {1903, 12, 25, 195, 1900}, {1904, 1, 48, 110, 1900},
    {1905, 2, 110, 48, 1900},  {1906, 3, 195, 25, 1900},  {1907, 4, 280, 48, 1900},
    {1909, 6, 365, 195, 1900}, {1911, 8, 280, 342, 1900}, {2011, 12, 25, 195, 2008},
    {2016, 5, 342, 110, 2008}, {2019, 8, 280, 342, 2008}, {2020, 9, 195, 365, 2020},
};

} // namespace

TEST(FirstPicture, WholeScreenForEachYear) {
    for (const YearCase& c : yearCases) {
        SCOPED_TRACE(c.year);
        auto run = runPictures(std::to_string(c.year) + "\n" + "x" + esc);
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        ASSERT_GE(run->files.size(), 1u);
        Snapshot s = run->shot(1);
        EXPECT_EQ(countMismatches(s, firstPicture(c.cycleStart, c.wheelIndex)), 0);
        // The hand reaches the rim; between the petals (up to 150 from the
        // centre) and the rim (from 166) it is all there is.
        EXPECT_EQ(s.at(c.handX, c.handY), 9);
        int handPixels = 0;
        for (int y = 0; y < 390; ++y) {
            for (int x = 0; x < 390; ++x) {
                double d = std::hypot(x - 195, y - 195);
                if (d > 152 && d < 164 && s.at(x, y) != 0) {
                    ++handPixels;
                    EXPECT_EQ(s.at(x, y), 9);
                    EXPECT_LT(std::hypot(x - c.handX, y - c.handY), 20) << x << "," << y;
                }
            }
        }
        EXPECT_GE(handPixels, 11);
    }
}

TEST(FirstPicture, WheelPointsOfTheSweep) {
    auto run = runPictures("1990\nx" + esc);
    ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
    Snapshot s = run->shot(1);
    // Tips at t = 0, 150 from the centre in each organ's direction, GI first.
    const int tips[12][2] = {{45, 195},  {65, 120},  {120, 65},  {195, 45},  {270, 65},  {325, 120},
                             {345, 195}, {325, 270}, {270, 325}, {195, 345}, {120, 325}, {65, 270}};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(s.at(tips[k][0], tips[k][1]), legendColour[k]) << "tip " << k;
    }
    // At t = pi/2, r = 75: GI, E, RP and C (E's x and RP's y lie on a half).
    EXPECT_EQ(s.at(195, 120), 15);
    EXPECT_TRUE(s.at(232, 130) == 14 || s.at(233, 130) == 14);
    EXPECT_TRUE(s.at(260, 157) == 6 || s.at(260, 158) == 6);
    EXPECT_EQ(s.at(270, 195), 4);
    // The rim at t = pi/2 and at t = -pi, outside in.
    const int rimColours[5] = {9, 9, 7, 8, 8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.at(195, 365 - i), rimColours[i]);
        EXPECT_EQ(s.at(25 + i, 195), rimColours[i]);
    }
    // Every petal starts and ends at the centre; P is drawn there last.
    EXPECT_EQ(s.at(195, 195), 7);
}

TEST(FirstPicture, LegendRowsWithTheCycleYears) {
    struct Case {
        int year;
        int rowYears[12]; // GI first
    };
    const Case cases[] = {
        {1900, {1903, 1904, 1905, 1906, 1907, 1908, 1909, 1910, 1911, 1900, 1901, 1902}},
        {2019, {2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2019, 2008, 2009, 2010}},
        {2020, {2023, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2031, 2020, 2021, 2022}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        auto run = runPictures(std::to_string(c.year) + "\nx" + esc);
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        Snapshot s = run->shot(1);
        ExpectedScreen e;
        for (int k = 0; k < 12; ++k) {
            e.text(395, 155 + 20 * k, legendLabels[k], legendColour[k]);
            e.text(602, 155 + 20 * k, std::to_string(c.rowYears[k]), legendColour[k]);
        }
        EXPECT_EQ(countMismatches(s, e, 389, 150, 639, 389), 0);
    }
}
