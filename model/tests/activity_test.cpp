#include "activity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(Activity, ExtremesOfTheFormula) {
    // Every cosine 1: both terms 9.
    ActivityInputs top{0, 365, 0};
    EXPECT_NEAR(birthTerm(0, 365, 0), 9, 1e-12);
    EXPECT_NEAR(dateTerm(0, 365, 0), 9, 1e-12);
    EXPECT_NEAR(organActivity(0, 365, top), 1, 1e-12);
    EXPECT_EQ(activityPercent(0, 365, top), 100);
    EXPECT_EQ(scaledActivity(0, 365, 300, top), 300);
}

TEST(Activity, LowestValues) {
    // The organ of phase 6 is half a turn from day 365 and from cycle 0: every cosine -1.
    ActivityInputs bottom{0, 365, 0};
    EXPECT_NEAR(dateTerm(6, 365, 0), 1, 1e-12);
    EXPECT_NEAR(birthTerm(6, 365, 0), 1, 1e-12);
    EXPECT_NEAR(organActivity(6, 365, bottom), 1.0 / 9, 1e-12);
    EXPECT_EQ(activityPercent(6, 365, bottom), 11);
    EXPECT_EQ(scaledActivity(6, 365, 300, bottom), 33);
}

TEST(Activity, KnownValues) {
    ActivityInputs in{0, 200, 4};
    EXPECT_NEAR(dateTerm(9, 80, 0), 5.96261, 1e-5);
    EXPECT_NEAR(birthTerm(9, 200, 4), 4.88166, 1e-5);
    EXPECT_NEAR(organActivity(9, 80, in), 0.602460, 1e-6);
    EXPECT_EQ(activityPercent(9, 80, in), 60);
    EXPECT_EQ(scaledActivity(9, 80, 300, in), 181);
}

TEST(Activity, TypicalRunFirstRows) {
    // Born 1.1.1950 (cycle 2), charted year 2000 (cycle 4).
    ActivityInputs in{4, 1, 2};
    const int firstRow[12] = {67, 50, 35, 25, 21, 20, 22, 31, 46, 64, 77, 78};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(activityPercent(k, 1, in), firstRow[k]) << "k=" << k;
    }
}

TEST(Activity, DayNumbersRunOnPastTheYear) {
    ActivityInputs in{4, 1, 2};
    for (int k = 0; k < 12; ++k) {
        EXPECT_NEAR(organActivity(k, 366, in), organActivity(k, 1, in), 1e-12);
        EXPECT_EQ(activityPercent(k, 367, in), activityPercent(k, 2, in));
    }
}

TEST(Activity, HourlySum) {
    ActivityInputs in{4, 1, 2};
    // Born 1.1.1950 at 0:00, charted 1.1.2000: the table's row of hour 0.
    const int hourZero[12] = {67, 48, 29, 17, 10, 7, 7, 12, 23, 43, 64, 74};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(scaledHourly(k, 1, 0.0, 0.0, 100, in), hourZero[k]) << "k=" << k;
        // hour 24 is the midnight that ends the day
        EXPECT_EQ(scaledHourly(k, 1, 24 * std::numbers::pi / 12, 0.0, 100, in), hourZero[k]);
    }
    // The chart's points at x 52: VB at y 130, F at y 86 (birth time index 24).
    double b = 24 * std::numbers::pi / 72;
    EXPECT_EQ(309 - scaledHourly(0, 1, 0.0, b, 300, in), 130);
    EXPECT_EQ(309 - scaledHourly(11, 1, 0.0, b, 300, in), 86);
    EXPECT_EQ(309 - scaledHourly(0, 1, 288 * std::numbers::pi / 144, b, 300, in), 130);
    // All three factors at their greatest: 54.
    EXPECT_NEAR(hourlySum(0, 365, 0.0, 0.0, ActivityInputs{0, 365, 0}), 54, 1e-12);
}
