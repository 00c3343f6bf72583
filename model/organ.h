// The organ clock: twelve organs around the year, the day and a twelve-year
// cycle, with the calendar rules both programs compute with.
#pragma once

#include <array>
#include <cstdint>

struct OrganRecord {
    const char* code;       // "VB", "F", ...
    char polarity;          // '+' or '-'
    int peakDay;            // day of the peak date
    int peakMonth;          // month of the peak date
    int peakSlot;           // even hour 2..24 naming the organ's two-hour slot
    int organColour;        // palette number 0..15
    const char* legendText; // 24 characters, e.g. "(+)VB-max  D:21.12 H:24 "
    int phaseIndex;         // position in phase order
    int legendPosition;     // position in legend order
};

// The twelve organs in calendar order (VB first, by peak date from 21 December).
extern const std::array<OrganRecord, 12> OrganTable;

// Organ lookups by calendar position, by phase index and by legend position (all 0..11).
const OrganRecord& organAtPosition(int position);
const OrganRecord& organByPhase(int phaseIndex);
const OrganRecord& organByLegend(int legendPosition);

// The years the programs accept: firstYear to usualLastYear, or with their
// widest range firstYear to widestLastYear. Every rule below holds over the
// widest range within 16 bits, and its years have four digits, the cycle
// start of the last one (9988) and the years of its cycle included.
inline constexpr int firstYear = 1900;
inline constexpr int usualLastYear = 2020;
inline constexpr int widestLastYear = 9999;

bool isLeapYear(int16_t year);
// Day number 1..366 of a date; the day is counted on from the first of the month
// without being compared with the month's length.
int16_t dayOfYear(int16_t day, int16_t month, int16_t year);
// Position 0..11 of a year in the twelve-year cycle.
int16_t yearCycle(int16_t year);
// First year of the twelve-year cycle that holds the year.
int16_t cycleStartYear(int16_t year);
