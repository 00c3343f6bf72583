#include "birth.h"
#include "console.h"
#include "graph.h"
#include "organ.h"

#include <string>

int16_t selectedOrgan;
int lastKey;

namespace {

struct Label {
    int x;
    const char* text;
    int colour;
};

// Short organ labels under the chart, in calendar order.
constexpr Label calendarLabels[12] = {
    {4, " +VB", 10},  {34, "  -F", 2}, {64, "  -P", 7}, {100, " +GI", 15},
    {135, " +E", 14}, {170, "-RP", 6}, {205, "-C", 4},  {230, "+IG", 12},
    {265, "+V", 13},  {296, "-R", 5},  {327, "-MC", 3}, {363, "+TR", 11},
};

// The same labels in phase order, label s over highlight box s.
constexpr Label phaseLabels[12] = {
    {7, "+VB", 10},   {32, " +TR", 11},  {64, " -MC", 3}, {102, " -R", 5},
    {135, " +V", 13}, {172, "+IG", 12},  {201, " -C", 4}, {231, " -RP", 6},
    {267, " +E", 14}, {298, " +GI", 15}, {332, " -P", 7}, {368, " -F", 2},
};

constexpr Label monthLabels[12] = {
    {26, " 01", 8},  {58, " 02", 8},  {91, " 03", 8},  {122, " 04", 8},
    {153, " 05", 8}, {184, " 06", 8}, {215, " 07", 8}, {246, " 08", 8},
    {277, " 09", 8}, {308, " 10", 8}, {337, " 11", 8}, {368, " 12", 8},
};

void drawLabels(const Label (&labels)[12], int y) {
    for (const Label& label : labels) {
        SetColor(label.colour);
        OutTextXY(label.x, y, label.text);
    }
}

void plotYearCurve(int k, int firstDay) {
    const ActivityInputs inputs = personInputs();
    const int colour = organByPhase(k).organColour;
    for (int dayNumber = firstDay; dayNumber <= 365; ++dayNumber) {
        PutPixel(26 + dayNumber, 309 - scaledActivity(k, dayNumber, 300, inputs), colour);
    }
}

} // namespace

void drawYearGrid() {
    for (int i = 0; i <= 11; ++i) {
        Line(26 + 31 * i, 307, 26 + 31 * i, 313);
    }
    for (int i = 1; i <= 9; ++i) {
        Line(23, 310 - 30 * i, 29, 310 - 30 * i);
        OutTextXY(5, 307 - 30 * i, std::to_string(10 * i));
    }
    for (int j = 1; j <= 11; ++j) {
        Line(26 + 31 * j, 310, 26 + 31 * j, 10);
    }
    for (int i = 1; i <= 9; ++i) {
        Line(26, 310 - 30 * i, 398, 310 - 30 * i);
    }
}

void showYearChart() {
    int driver = 0;
    int mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != 0) {
        endProgram(1);
    }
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
    SetColor(8);
    Rectangle(25, 8, 395, 309);
    drawYearGrid();
    OutTextXY(10, 22, "%");
    OutTextXY(10, 318, "m:");
    OutTextXY(10, 294, "%");
    drawLabels(monthLabels, 318);

    const ActivityInputs inputs = personInputs();
    for (int dayNumber = 1; dayNumber <= 365; ++dayNumber) {
        for (int k = 0; k < 12; ++k) {
            PutPixel(26 + dayNumber, 309 - scaledActivity(k, dayNumber, 300, inputs),
                     organByPhase(k).organColour);
        }
    }
}

void selectYearChartOrgans() {
    readKey();
    SetFillStyle(solidFill, 0);
    Bar(26, 9, 394, 308);
    selectedOrgan = 0;
    for (;;) {
        lastKey = readKey();
        if (lastKey == 77) {
            ++selectedOrgan;
        }
        if (lastKey == 75) {
            --selectedOrgan;
        }
        if (selectedOrgan > 11) {
            selectedOrgan = 0;
        }
        if (selectedOrgan < 0) {
            selectedOrgan = 11;
        }
        SetFillStyle(solidFill, 0);
        Bar(1, 331, 399, 345);
        SetFillStyle(solidFill, 8);
        Bar(33 * selectedOrgan + 3, 332, 33 * selectedOrgan + 35, 347);
        SetColor(8);
        drawYearGrid();
        drawLabels(phaseLabels, 336);
        if (lastKey == 13) {
            plotYearCurve(selectedOrgan, 0);
        }
        if (lastKey == 27) {
            break;
        }
    }
    readKey();
    CloseGraph();
}
