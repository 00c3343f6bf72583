/*
 * Draws the activity of the twelve organs over one day as curves, lets the user bring single
 * curves back onto a cleared chart, and then lists the same day hour by hour as a table.
 * showHourChart asks for the date and sets hourDay, hourMonth and hourDayNumber, which the table
 * reads without asking again, so it has to run first. The table's printed heading also takes the
 * name and family entered for the nineteen-day table. Chart and table both get their values from
 * scaledHourly, at different scales.
 */
#include "birth.h"
#include "console/console.h"
#include "organ.h"
#include "program/program.h"
#include "screen/graph.h"
#include "text/keys.h"

#include <numbers>
#include <string>

int16_t hourDay;
int16_t hourMonth;
int16_t hourDayNumber;
PrinterChannel hourPrinter;

namespace {

constexpr const char* hourLabels[12] = {"  02", "  04", "  06", "  08", "  10", "  12",
                                        "  14", "  16", "  18", "  20", "  22", "  24"};

// Organ k's point at time step s: five minutes a step.
void plotHourPoint(int k, int s) {
    // The day is one full circle: step 144 is noon and gives pi, step 288 is midnight again and
    // gives 2 pi.
    const double t = s * std::numbers::pi / 144;
    const double b = birthTimeIndex * std::numbers::pi / 72;
    const int n = scaledHourly(k, hourDayNumber, t, b, 300, personInputs());
    // One pixel across is one step, and the scale of 300 makes three pixels a percent, as the grid
    // has it with 30 pixels for ten percent. A value of 150 at step 144 lands at x 196, y 159,
    // beside the 50 percent line at y 160.
    PutPixel(52 + s, 309 - n, organByPhase(k).organColour);
}

// Ticks, percent labels, grid lines and axis titles of the frame.
void drawHourGrid() {
    for (int i = 0; i <= 12; ++i) {
        Line(52 + 24 * i, 307, 52 + 24 * i, 313);
    }
    for (int i = 1; i <= 9; ++i) {
        Line(52, 310 - 30 * i, 55, 310 - 30 * i);
        OutTextXY(28, 307 - 30 * i, std::to_string(10 * i));
    }
    for (int j = 1; j <= 10; ++j) {
        Line(350, 310 - 30 * j, 350, 310 - 30 * j);
        OutTextXY(352, 307 - 30 * j, std::to_string(10 * j));
    }
    for (int i = 1; i <= 11; ++i) {
        Line(52 + 24 * i, 10, 52 + 24 * i, 313);
    }
    for (int i = 1; i <= 10; ++i) {
        Line(52, 310 - 30 * i, 346, 310 - 30 * i);
    }
    OutTextXY(30, 18, "%");
    OutTextXY(354, 298, "%");
    OutTextXY(8, 318, "   H:");
}

} // namespace

void showHourChart() {
    writeLine("             This operation may to give the 24-hour's table    ");
    writeLine("        of perscentage relations between reflectionary activity ");
    writeLine("         of 12 main human organs for any day of choicing year. ");
    enterDate(hourDay, hourMonth);
    hourDayNumber = dayOfYear(hourDay, hourMonth, chartYear);

    enterGraphics();
    drawHourChart();
    selectHourChartOrgans();
}

void drawHourChart() {
    SetColor(8);
    Line(52, 310, 52, 10);
    Rectangle(51, 9, 343, 311);
    drawHourGrid();
    drawLabels(phaseLabelRow, 336);
    // drawLabels leaves the colour of its last label set, so the grey for the hour labels has to
    // be chosen again.
    SetColor(8);
    for (int i = 1; i <= 12; ++i) {
        OutTextXY(28 + 24 * i, 318, hourLabels[i - 1]);
    }
    // Both ends are drawn, 0 and 24 hours, so there are 289 steps and the last point is at x 340,
    // inside the frame. Where curves meet, the organ later in phase order keeps the pixel.
    for (int s = 0; s <= 288; ++s) {
        for (int k = 0; k < 12; ++k) {
            plotHourPoint(k, s);
        }
    }
}

void selectHourChartOrgans() {
    setPictureWords("the 24-hour chart of " + std::to_string(hourDay) + "." +
                    std::to_string(hourMonth) + "." + std::to_string(chartYear));
    setKeyHint("any key: clear the chart", hint_keys::any);
    readKey();
    SetFillStyle(solidFill, 0);
    // Clears only the inside of the frame, whose lines lie one pixel further out at 51, 9, 343 and
    // 311. The grid goes too and comes back in the loop below, after the next key.
    Bar(52, 10, 342, 310);
    selectedOrgan = 0;
    setKeyHint(chartSelectionHint, chartSelectionKeys);
    for (;;) {
        lastKey = readKey();
        // Every key passes through here and through the redrawing below, Enter and Esc included;
        // those two leave the selection as it is. Curves already added stay, because only the
        // label strip is cleared on each pass.
        moveSelectedOrgan();
        SetFillStyle(solidFill, 0);
        Bar(1, 331, 399, 346);
        SetFillStyle(solidFill, 8);
        // Boxes are 33 pixels apart: organ 0 has x 3 to 35, organ 11 has 366 to 398. The box is
        // filled before drawLabels runs, or it would hide the label of the chosen organ.
        Bar(3 + 33 * selectedOrgan, 332, 35 + 33 * selectedOrgan, 348);
        SetColor(8);
        drawHourGrid();
        Line(52, 310, 52, 10);
        drawLabels(phaseLabelRow, 336);
        setHighlightWords(selectedLabelWords());
        if (lastKey == keys::enter) {
            for (int s = 0; s <= 288; ++s) {
                plotHourPoint(selectedOrgan, s);
            }
        }
        if (lastKey == keys::esc) {
            break;
        }
    }
    setKeyHint("Enter: close", hint_keys::enter);
    // Keeps the finished chart on the screen until Enter; only then is the graphics window closed.
    discardLine();
    CloseGraph();
}

void showHourTable() {
    writeLine("Print (P) ");
    printAnswer = readChar();
    discardLine();
    const bool printing = printAnswer == 'P' || printAnswer == 'p';
    if (printing) {
        rewritePrinter(hourPrinter, "prn", "24-hours");
    }
    writeLine(columnHeaderLine);
    if (printing) {
        printerWriteLine(hourPrinter, "  Name: " + personName);
        printerWriteLine(hourPrinter, "  Family: " + familyName);
    }
    writeLine();
    if (printing) {
        printTimeOfBirthday(hourPrinter);
    }
    writeLine();
    if (printing) {
        printerWrite(hourPrinter, "  Percentage\"s activity for 24 hours of ");
        printerWriteInt(hourPrinter, hourDay);
        printerWrite(hourPrinter, ".");
        printerWriteInt(hourPrinter, hourMonth);
        printerWrite(hourPrinter, ".");
        printerWriteInt(hourPrinter, chartYear);
        printerWriteLine(hourPrinter);
    }
    writeLine();
    if (printing) {
        printerWriteLine(hourPrinter, columnHeaderLine);
    }

    const ActivityInputs inputs = personInputs();
    const double b = birthHour * std::numbers::pi / 12;
    for (int h = 0; h <= 24; ++h) {
        for (int k = 0; k < 12; ++k) {
            textColor(organByPhase(k).organColour);
            // An hour is pi / 12, so row 6 is at the same angle as step 72 of the chart, and the
            // scale of 100 gives percent. The value is worked out once, so screen and printer show
            // the same number.
            const int p = scaledHourly(k, hourDayNumber, h * std::numbers::pi / 12, b, 100, inputs);
            if (printing) {
                printerWriteInt(hourPrinter, p, 5);
            }
            writeInt(p, 5);
        }
        if (printing) {
            printerWriteLine(hourPrinter);
        }
        writeLine();
    }
    waitAfterTable();
}
