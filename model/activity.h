// The daily and hourly activity of an organ: sums of products of cosines.
// k is the organ's phase index 0..11 throughout.
#pragma once

#include <numbers>

inline constexpr double organStep = std::numbers::pi / 6; // between organs and between years
inline constexpr double dayStep = 2 * std::numbers::pi / 365;

// The date term: the day factor times the year factor, 1..9.
double dateTerm(int k, int dayNumber, int chartYearCycle);
// The person's term: the birth day factor times the birth-year factor, 1..9.
double birthTerm(int k, int birthDayOfYear, int birthYearCycle);

// Everything that fixes a person's daily activity for a charted year.
struct ActivityInputs {
    int chartYearCycle;
    int birthDayOfYear;
    int birthYearCycle;
};

// (dateTerm + birthTerm) / 18, 1/9..1.
double organActivity(int k, int dayNumber, const ActivityInputs& in);
// (dateTerm + birthTerm) / 18 * scale, rounded to nearest with halves away from zero.
int scaledActivity(int k, int dayNumber, int scale, const ActivityInputs& in);
// The scaled activity with scale 100, 11..100.
int activityPercent(int k, int dayNumber, const ActivityInputs& in);

// The hourly extension: each term gets a third factor of a time phase.
double dateHourTerm(int k, int dayNumber, double timePhase, int chartYearCycle);
double birthHourTerm(int k, double birthPhase, int birthDayOfYear, int birthYearCycle);
// dateHourTerm + birthHourTerm, 2..54.
double hourlySum(int k, int dayNumber, double timePhase, double birthPhase,
                 const ActivityInputs& in);
// hourlySum / 54 * scale, rounded to nearest with halves away from zero.
int scaledHourly(int k, int dayNumber, double timePhase, double birthPhase, int scale,
                 const ActivityInputs& in);
