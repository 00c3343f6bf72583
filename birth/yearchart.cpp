/*
 * Plots the activity of twelve organs over 365 days as curves in percent, then clears them and
 * brings single curves back as the user picks them. Graphics are entered before the drawing and
 * closed at the end of the selection, so drawing and selecting both need graphics on. The
 * selection keeps its state in the globals selectedOrgan and lastKey.
 */
#include "birth.h"
#include "console/console.h"
#include "organ.h"
#include "program/program.h"
#include "screen/graph.h"
#include "text/keys.h"

#include <string>

int16_t selectedOrgan;
int lastKey;

namespace {

// Short organ labels under the chart, in calendar order.
constexpr ChartLabel calendarLabels[12] = {
    {4, " +VB", 10},  {34, "  -F", 2}, {64, "  -P", 7}, {100, " +GI", 15},
    {135, " +E", 14}, {170, "-RP", 6}, {205, "-C", 4},  {230, "+IG", 12},
    {265, "+V", 13},  {296, "-R", 5},  {327, "-MC", 3}, {363, "+TR", 11},
};

constexpr ChartLabel monthLabels[12] = {
    {26, " 01", 8},  {58, " 02", 8},  {91, " 03", 8},  {122, " 04", 8},
    {153, " 05", 8}, {184, " 06", 8}, {215, " 07", 8}, {246, " 08", 8},
    {277, " 09", 8}, {308, " 10", 8}, {337, " 11", 8}, {368, " 12", 8},
};

// One organ's curve alone, from day 0: one point more on the left than the full chart.
void plotYearCurve(int k) {
    const ActivityInputs inputs = personInputs();
    const int colour = organByPhase(k).organColour;
    for (int dayNumber = 0; dayNumber <= 365; ++dayNumber) {
        // The y axis runs downwards: a scaled value of 0 lands on y 309, one of 300 on y 9.
        PutPixel(26 + dayNumber, 309 - scaledActivity(k, dayNumber, 300, inputs), colour);
    }
}

} // namespace

void drawYearGrid() {
    for (int i = 0; i <= 11; ++i) {
        Line(26 + 31 * i, 307, 26 + 31 * i, 313);
    }
    // Three pixels make one percent: i = 5 gives a tick at y 160 and the label 50.
    for (int i = 1; i <= 9; ++i) {
        Line(23, 310 - 30 * i, 29, 310 - 30 * i);
        OutTextXY(5, 307 - 30 * i, std::to_string(10 * i));
    }
    // Each month is 31 pixels wide whatever its length, so j = 11 stands at x 367, where the
    // curves have day 341.
    for (int j = 1; j <= 11; ++j) {
        Line(26 + 31 * j, 310, 26 + 31 * j, 10);
    }
    for (int i = 1; i <= 9; ++i) {
        Line(26, 310 - 30 * i, 398, 310 - 30 * i);
    }
}

void showYearChart() {
    enterGraphics();
    drawYearChart();
    selectYearChartOrgans();
}

void drawYearChart() {
    for (int p = 0; p < 12; ++p) {
        SetColor(organAtPosition(p).organColour);
        OutTextXY(430, 8 + 20 * p, organAtPosition(p).legendText);
    }
    SetFillStyle(solidFill, 0);
    Bar(1, 331, 399, 345);
    drawLabels(calendarLabels, 336);
    // The legend loop leaves the last organ's colour set; the frame and grid need their own.
    SetColor(8);
    Rectangle(25, 8, 395, 309);
    drawYearGrid();
    OutTextXY(10, 22, "%");
    OutTextXY(10, 318, "m:");
    OutTextXY(10, 294, "%");
    drawLabels(monthLabels, 318);

    const ActivityInputs inputs = personInputs();
    for (int dayNumber = 1; dayNumber <= 365; ++dayNumber) {
        // Where curves meet, the organ with the higher k stays visible.
        for (int k = 0; k < 12; ++k) {
            PutPixel(26 + dayNumber, 309 - scaledActivity(k, dayNumber, 300, inputs),
                     organByPhase(k).organColour);
        }
    }
}

void selectYearChartOrgans() {
    setPictureWords("the year chart of " + std::to_string(chartYear));
    setKeyHint("any key: clear the chart", hint_keys::any);
    readKey();
    SetFillStyle(solidFill, 0);
    // Keeps one pixel inside the frame, which therefore survives the clearing.
    Bar(26, 9, 394, 308);
    selectedOrgan = 0;
    setKeyHint(chartSelectionHint, chartSelectionKeys);
    for (;;) {
        // A key without a character takes two passes: first 0, then its scan code.
        lastKey = readKey();
        moveSelectedOrgan();
        SetFillStyle(solidFill, 0);
        Bar(1, 331, 399, 345);
        SetFillStyle(solidFill, 8);
        Bar(33 * selectedOrgan + 3, 332, 33 * selectedOrgan + 35, 347);
        SetColor(8);
        // The plot area is not cleared here, so curves picked with Enter accumulate; the grid is
        // drawn over the older ones and under the new one.
        drawYearGrid();
        drawLabels(phaseLabelRow, 336);
        setHighlightWords(selectedLabelWords());
        if (lastKey == keys::enter) {
            plotYearCurve(selectedOrgan);
        }
        if (lastKey == keys::esc) {
            break;
        }
    }
    setKeyHint("any key: close", hint_keys::any);
    readKey();
    CloseGraph();
}
