/*
 * Checks the organ table and the calendar functions against values written out by hand. The
 * table's fields are first tied to formulas in the table position, then the lookups by phase and
 * by legend position are tested as reorderings of the same twelve rows. The calendar tests cover
 * the leap rule, the day number and the twelve-year cycle, whose result is itself used as a table
 * position.
 */
#include "organ.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(OrganTable, RowsFollowTheirInvariants) {
    // One sign per table position, so the string has to stay in the table's order.
    const char* polarities = "+--++--++--+";
    std::set<int> phases, legends;
    for (int p = 0; p < 12; ++p) {
        const OrganRecord& r = organAtPosition(p);
        SCOPED_TRACE(r.code);
        // The slot is twice the position, except that position 0 holds 24 rather than 0.
        EXPECT_EQ(r.peakSlot, p == 0 ? 24 : 2 * p);
        EXPECT_EQ(r.polarity, polarities[p]);
        // Phases run backwards through the table, while the legend starts at position 3. Position
        // 2 (P) therefore has phase 10 and legend position 11.
        EXPECT_EQ(r.phaseIndex, (12 - p) % 12);
        EXPECT_EQ(r.legendPosition, (p + 9) % 12);
        phases.insert(r.phaseIndex);
        legends.insert(r.legendPosition);
        // The legend text is composed from the other fields.
        char expected[32];
        // The width in %2s pads one-letter codes with a blank, which keeps every text at 24
        // characters; with the terminator that fits the 32 bytes.
        std::snprintf(expected, sizeof expected, "(%c)%2s-max  D:%02d.%02d H:%02d ", r.polarity,
                      r.code, r.peakDay, r.peakMonth, r.peakSlot);
        EXPECT_EQ(std::string(r.legendText), expected);
        EXPECT_EQ(std::string(r.legendText).size(), 24u);
    }
    // Twelve different values mean that no two rows claim the same place in either order.
    EXPECT_EQ(phases.size(), 12u);
    EXPECT_EQ(legends.size(), 12u);
}

TEST(OrganTable, OrdersAndLookups) {
    const char* phaseOrder[] = {"VB", "TR", "MC", "R", "V", "IG", "C", "RP", "E", "GI", "P", "F"};
    const char* legendOrder[] = {"GI", "E", "RP", "C", "IG", "V", "R", "MC", "TR", "VB", "F", "P"};
    const int phaseColours[] = {10, 11, 3, 5, 13, 12, 4, 6, 14, 15, 7, 2};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(organByPhase(i).code, phaseOrder[i]);
        EXPECT_EQ(organByPhase(i).phaseIndex, i);
        EXPECT_EQ(organByPhase(i).organColour, phaseColours[i]);
        EXPECT_STREQ(organByLegend(i).code, legendOrder[i]);
        EXPECT_EQ(organByLegend(i).legendPosition, i);
    }
    EXPECT_STREQ(organAtPosition(2).legendText, "(-) P-max  D:18.02 H:04 ");
}

// Century years are the hard cases: 1900 and 2100 are common years, 2000 and 2400 are leap years.
TEST(Calendar, LeapYears) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{1900, false}, {1996, true}, {2000, true},  {2019, false},
                 {2020, true},  {2024, true}, {2026, false}, {2100, false},
                 {2400, true},  {9996, true}, {9999, false}};
    for (auto c : cases) {
        EXPECT_EQ(isLeapYear(static_cast<int16_t>(c.year)), c.leap) << c.year;
    }
}

// The day is not checked against the length of its month: 31.4. gives 121 just as 1.5. does, and
// 31.2. gives 31 + 31 = 62 in both kinds of year. A leap day counts only from March on, so 1.3. is
// 60 in 1999 and 61 in 2000.
TEST(Calendar, DayOfYear) {
    struct Case {
        int day, month, year, expected;
    } cases[] = {
        {1, 1, 1999, 1},
        {1, 1, 2000, 1},
        {31, 12, 1999, 365},
        {31, 12, 2000, 366},
        {29, 2, 1999, 60},
        {29, 2, 2000, 60},
        {1, 3, 1999, 60},
        {1, 3, 2000, 61},
        {1, 8, 1999, 213},
        {31, 8, 1999, 243},
        {1, 9, 1999, 244},
        {31, 4, 1999, 121},
        {1, 5, 1999, 121},
        {31, 2, 1999, 62},
        {31, 2, 2000, 62},
        {1, 1, 1950, 1},
        // Beyond 2020, up to the widest range's last year.
        {1, 3, 2024, 61},
        {31, 12, 2024, 366},
        {1, 3, 2026, 60},
        {1, 3, 2100, 60},
        {1, 3, 2400, 61},
        {31, 12, 9996, 366},
        {31, 12, 9999, 365},
    };
    for (auto c : cases) {
        EXPECT_EQ(dayOfYear(static_cast<int16_t>(c.day), static_cast<int16_t>(c.month),
                            static_cast<int16_t>(c.year)),
                  c.expected)
            << c.day << "." << c.month << "." << c.year;
    }
}

// Cycles are counted from 1900. For 1950 that is 50 years, and 50 mod 12 = 2, so its cycle began
// in 1948 and table position 2 gives P.
TEST(Calendar, TwelveYearCycle) {
    struct Case {
        int year, cycle, start;
        const char* organ;
    } cases[] = {{1900, 0, 1900, "VB"},  {1901, 1, 1900, "F"},   {1911, 11, 1900, "TR"},
                 {1912, 0, 1912, "VB"},  {1950, 2, 1948, "P"},   {2000, 4, 1996, "E"},
                 {2019, 11, 2008, "TR"}, {2020, 0, 2020, "VB"},  {2024, 4, 2020, "E"},
                 {2026, 6, 2020, "C"},   {2031, 11, 2020, "TR"}, {9988, 0, 9988, "VB"},
                 {9999, 11, 9988, "TR"}};
    for (auto c : cases) {
        auto year = static_cast<int16_t>(c.year);
        EXPECT_EQ(yearCycle(year), c.cycle) << c.year;
        EXPECT_EQ(cycleStartYear(year), c.start) << c.year;
        EXPECT_STREQ(organAtPosition(yearCycle(year)).code, c.organ) << c.year;
    }
}
