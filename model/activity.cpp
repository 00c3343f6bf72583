/*
 * Computes an organ's activity from cosine factors for the day, the year and, in the hourly form,
 * the time. The date's product and the birth's product are built separately and added, then
 * divided by their greatest possible sum and scaled. The functions keep no state, and the hourly
 * terms extend the daily ones by one factor.
 */
#include "activity.h"

#include <cmath>

namespace {
double factor(double angle) {
    // Adding 2 keeps the factor within 1..3, so no product can reach zero or change sign.
    return std::cos(angle) + 2;
}
} // namespace

double dateTerm(int k, int dayNumber, int chartYearCycle) {
    // The index shifts both angles: k = 3 with year cycle 9 gives 12 * organStep, a full turn, and
    // the year factor peaks at 3.
    return factor(dayNumber * dayStep + k * organStep) *
           factor(chartYearCycle * organStep + k * organStep);
}

double birthTerm(int k, int birthDayOfYear, int birthYearCycle) {
    return factor(birthDayOfYear * dayStep + k * organStep) *
           factor(birthYearCycle * organStep + k * organStep);
}

double organActivity(int k, int dayNumber, const ActivityInputs& in) {
    return (dateTerm(k, dayNumber, in.chartYearCycle) +
            birthTerm(k, in.birthDayOfYear, in.birthYearCycle)) /
           18;
}

int scaledActivity(int k, int dayNumber, int scale, const ActivityInputs& in) {
    // Rounding comes before the cast, which alone would cut 66.7 to 66.
    return static_cast<int>(std::round(organActivity(k, dayNumber, in) * scale));
}

int activityPercent(int k, int dayNumber, const ActivityInputs& in) {
    return scaledActivity(k, dayNumber, 100, in);
}

double dateHourTerm(int k, int dayNumber, double timePhase, int chartYearCycle) {
    return dateTerm(k, dayNumber, chartYearCycle) * factor(timePhase + k * organStep);
}

double birthHourTerm(int k, double birthPhase, int birthDayOfYear, int birthYearCycle) {
    return birthTerm(k, birthDayOfYear, birthYearCycle) * factor(birthPhase + k * organStep);
}

double hourlySum(int k, int dayNumber, double timePhase, double birthPhase,
                 const ActivityInputs& in) {
    return dateHourTerm(k, dayNumber, timePhase, in.chartYearCycle) +
           birthHourTerm(k, birthPhase, in.birthDayOfYear, in.birthYearCycle);
}

int scaledHourly(int k, int dayNumber, double timePhase, double birthPhase, int scale,
                 const ActivityInputs& in) {
    // Each term has three factors of at most 3, so the sum is at most 27 + 27 = 54.
    return static_cast<int>(
        std::round(hourlySum(k, dayNumber, timePhase, birthPhase, in) / 54 * scale));
}
