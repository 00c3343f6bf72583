// birth-tables: a person's organ activity for a year, a nineteen-day table and
// a twenty-four-hour chart and table. The operations run in a fixed order over
// the program-wide values below.
#pragma once

#include "activity.h"
#include "printer/printer.h"
#include "program/program.h"

#include <cstdint>
#include <string>

// The run's options: the last year a year question takes (2020, or 9999
// with --any-year), and whether an answer that is no well-formed number is
// asked again (--ask-again) rather than ending the run.
extern int16_t lastYear;
extern bool askAgain;

// Set once by the birth data entry, only read afterwards.
extern int16_t birthYear;
extern int16_t birthDay;
extern int16_t birthMonth;
extern int16_t birthDayOfYear;
extern int16_t birthYearCycle;
extern int16_t birthHour;
extern int16_t birthMinute;
extern double birthTimeIndex;
extern int16_t chartYear;
extern int16_t chartYearCycle;

// The wait after a table: a line ended with Enter, the title saying so.
void waitAfterTable();

// The nineteen-day table's values, kept for the twenty-four-hour table.
extern int16_t startDay;
extern int16_t startMonth;
extern int16_t startDayNumber;
extern std::string personName;
extern std::string familyName;
extern char printAnswer;
extern PrinterChannel tablePrinter;

// The twenty-four-hour chart's values, kept for the twenty-four-hour table.
extern int16_t hourDay;
extern int16_t hourMonth;
extern int16_t hourDayNumber;
extern int16_t selectedOrgan;
extern int lastKey;
extern PrinterChannel hourPrinter;

// The table columns, organs in phase order.
inline constexpr const char* columnHeaderLine =
    "   VB   TR   MC   R    V   IG    C    RP   E   GI    P    F ";

// A short text of a chart in its colour.
struct ChartLabel {
    int x;
    const char* text;
    int colour;
};
// The organ labels under both charts, in phase order: label s over highlight box s.
extern const ChartLabel phaseLabelRow[12];
void drawLabels(const ChartLabel (&labels)[12], int y);
// What the window title says while an organ is chosen on either chart.
inline constexpr const char* chartSelectionHint =
    "Left/Right: organ, Enter: add its curve, Esc: done";
inline constexpr unsigned chartSelectionKeys =
    hint_keys::leftRight | hint_keys::enter | hint_keys::esc;
// The label highlighted (selectedOrgan's) as drawn and its organ's name, for
// a screen reader: "+TR, triple burner".
std::string selectedLabelWords();
// Moves `selectedOrgan` by `lastKey`, Right and Left wrapping around the twelve.
void moveSelectedOrgan();

// The person's inputs to the activity formulas.
ActivityInputs personInputs();

// Takes the options of the run from the command line.
void takeOptions(const ProgramOptions& options);

void enterBirthData();
void enterDate(int16_t& day, int16_t& month);
// The "  Time of Birthday: " heading line, on a printer.
void printTimeOfBirthday(PrinterChannel& printer);
void showYearChart();
void drawYearChart();
void selectYearChartOrgans();
void drawYearGrid();
void showNineteenDayTable();
void showHourChart();
void drawHourChart();
void selectHourChartOrgans();
void showHourTable();
