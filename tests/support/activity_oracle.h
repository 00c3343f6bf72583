// The organs' activity as the tests expect to see it, computed here from the
// formula itself and never through the model, so that a fault in the model
// shows as a difference. Organs are counted in phase order (k = 0 is VB).
//
// The daily activity of organ k on day number d is the sum of two terms,
//   date  = (cos(d 2pi/365 + k pi/6) + 2) (cos(chartYearCycle pi/6 + k pi/6) + 2)
//   birth = (cos(birthDayOfYear 2pi/365 + k pi/6) + 2) (cos(birthYearCycle pi/6 + k pi/6) + 2)
// divided by 18 (the greatest sum), multiplied by a scale (100 for percent,
// 300 for the year chart's pixels) and rounded, halves away from zero. The
// hourly activity multiplies each term by a time factor, cos(phase + k pi/6) + 2,
// the date term's with the time's phase and the birth term's with the birth
// time's, and divides the sum by 54.
#pragma once

#include <cmath>
#include <numbers>

namespace activity_oracle {

// Whose activity, and in which year.
struct Person {
    int chartYearCycle; // the charted year's place in the twelve-year cycle
    int birthDayOfYear;
    int birthYearCycle;
};

// Born on 1 January 1950 (cycle 2), the year 2000 charted (cycle 4).
inline constexpr Person typicalPerson{4, 1, 2};

inline constexpr double organStep = std::numbers::pi / 6;
inline constexpr double dayStep = 2 * std::numbers::pi / 365;

inline double dateTerm(int k, int dayNumber, const Person& p) {
    return (std::cos(dayNumber * dayStep + k * organStep) + 2) *
           (std::cos(p.chartYearCycle * organStep + k * organStep) + 2);
}

inline double birthTerm(int k, const Person& p) {
    return (std::cos(p.birthDayOfYear * dayStep + k * organStep) + 2) *
           (std::cos(p.birthYearCycle * organStep + k * organStep) + 2);
}

inline int rounded(double value) {
    return static_cast<int>(std::round(value));
}

// The daily activity on `scale`.
inline int dailyActivity(int k, int dayNumber, const Person& p, int scale) {
    return rounded((dateTerm(k, dayNumber, p) + birthTerm(k, p)) / 18 * scale);
}

// What the nineteen-day table shows.
inline int dailyPercent(int k, int dayNumber, const Person& p) {
    return dailyActivity(k, dayNumber, p, 100);
}

// y of organ k's point on day d of the year chart.
inline int yearChartY(int k, int dayNumber, const Person& p) {
    return 309 - dailyActivity(k, dayNumber, p, 300);
}

inline double timeFactor(int k, double phase) {
    return std::cos(phase + k * organStep) + 2;
}

// The hourly activity on `scale`, at the time phase `timePhase` with the
// birth time's phase `birthPhase` (radians).
inline int hourlyActivity(int k, int dayNumber, double timePhase, double birthPhase,
                          const Person& p, int scale) {
    return rounded((dateTerm(k, dayNumber, p) * timeFactor(k, timePhase) +
                    birthTerm(k, p) * timeFactor(k, birthPhase)) /
                   54 * scale);
}

// What the 24-hour table shows for hour h, born at the whole hour birthHour.
inline int hourPercent(int k, int dayNumber, int hour, int birthHour, const Person& p) {
    return hourlyActivity(k, dayNumber, hour * std::numbers::pi / 12,
                          birthHour * std::numbers::pi / 12, p, 100);
}

// y of organ k's point at time step s (five minutes a step) of the 24-hour
// chart, born at the birth time index birthTimeIndex (ten minutes a step).
inline int hourChartY(int k, int dayNumber, int step, int birthTimeIndex, const Person& p) {
    return 309 - hourlyActivity(k, dayNumber, step * std::numbers::pi / 144,
                                birthTimeIndex * std::numbers::pi / 72, p, 300);
}

} // namespace activity_oracle
