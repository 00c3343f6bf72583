/*
 * Holds the table of twelve organs and finds its rows by calendar, phase or legend position, and
 * places dates and years in the calendar. The lookups compute a row from the position without a
 * range check, so positions must be 0..11.
 */
#include "organ.h"

// The last two numbers of a row are the inverses of organByPhase and organByLegend, so moving a
// row means changing them too.
const std::array<OrganRecord, 12> OrganTable = {{
    {"VB", '+', 21, 12, 24, 10, "(+)VB-max  D:21.12 H:24 ", 0, 9},
    {"F", '-', 19, 1, 2, 2, "(-) F-max  D:19.01 H:02 ", 11, 10},
    {"P", '-', 18, 2, 4, 7, "(-) P-max  D:18.02 H:04 ", 10, 11},
    {"GI", '+', 20, 3, 6, 15, "(+)GI-max  D:20.03 H:06 ", 9, 0},
    {"E", '+', 19, 4, 8, 14, "(+) E-max  D:19.04 H:08 ", 8, 1},
    {"RP", '-', 20, 5, 10, 6, "(-)RP-max  D:20.05 H:10 ", 7, 2},
    {"C", '-', 21, 6, 12, 4, "(-) C-max  D:21.06 H:12 ", 6, 3},
    {"IG", '+', 22, 7, 14, 12, "(+)IG-max  D:22.07 H:14 ", 5, 4},
    {"V", '+', 23, 8, 16, 13, "(+) V-max  D:23.08 H:16 ", 4, 5},
    {"R", '-', 22, 9, 18, 5, "(-) R-max  D:22.09 H:18 ", 3, 6},
    {"MC", '-', 23, 10, 20, 3, "(-)MC-max  D:23.10 H:20 ", 2, 7},
    {"TR", '+', 21, 11, 22, 11, "(+)TR-max  D:21.11 H:22 ", 1, 8},
}};

const OrganRecord& organAtPosition(int position) {
    return OrganTable[static_cast<std::size_t>(position)];
}

// Phase order is the calendar order run backwards from VB.
const OrganRecord& organByPhase(int phaseIndex) {
    // Phase 1 gives row 11, TR; the remainder brings phase 0 from 12 back to row 0.
    return OrganTable[static_cast<std::size_t>((12 - phaseIndex) % 12)];
}

// Legend order is the calendar order started at GI.
const OrganRecord& organByLegend(int legendPosition) {
    // Legend position 9 gives 12 % 12 = 0, VB.
    return OrganTable[static_cast<std::size_t>((legendPosition + 3) % 12)];
}

bool isLeapYear(int16_t year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int16_t dayOfYear(int16_t day, int16_t month, int16_t year) {
    static constexpr int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The month must be 1..12. In a leap year 1 March is 59 + 1, plus one, 61.
    int n = daysBefore[month - 1] + day;
    if (month >= 3 && isLeapYear(year)) {
        ++n;
    }
    return static_cast<int16_t>(n);
}

int16_t yearCycle(int16_t year) {
    return static_cast<int16_t>((year - 1900) % 12);
}

int16_t cycleStartYear(int16_t year) {
    // The integer division drops the years into the cycle: 9999 gives 8099 / 12 = 674 and so 9988.
    return static_cast<int16_t>(1900 + 12 * ((year - 1900) / 12));
}
