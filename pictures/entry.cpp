/*
 * Takes the options and asks for the year until it lies in range, then derives from it the values
 * the pictures share. takeOptions must run first, since it sets the upper limit and the handling
 * of malformed answers.
 */
#include "console/console.h"
#include "organ.h"
#include "pictures.h"
#include "screen/graph.h"

#include <cmath>
#include <string>

int16_t lastYear = usualLastYear;
bool askAgain = false;
int16_t chartYear;
int16_t wheelIndex;
std::array<int, 12> organColour;

// Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
int roundToEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

void takeOptions(const ProgramOptions& options) {
    lastYear = static_cast<int16_t>(options.anyYear ? widestLastYear : usualLastYear);
    askAgain = options.askAgain;
}

void enterChartYear() {
    writeLine("                 This operation may to give ");
    writeLine(" dayly, annual or 12-years pictures of reflectionary activity");
    writeLine("  of 12 main human organs unit with gravital superposition ");
    writeLine("               of the interstella coordination  .");
    writeLine();
    for (;;) {
        writeText("Year  = ");
        if (readNumberAnswer(chartYear, askAgain) && chartYear >= firstYear &&
            chartYear <= lastYear) {
            break;
        }
        writeLine("  Thise is mistake! Please input correct number from 1900 to " +
                  std::to_string(lastYear) + ".");
    }

    // The year's organ on the wheel: its legend position, with GI as 12.
    const int w = (chartYear - 1888) % 12;
    // For 1990, w is 102 mod 12 = 6 and the result 3, which is C. For w = 3 it is 12, GI's value
    // here instead of 0.
    wheelIndex = static_cast<int16_t>(w < 4 ? w + 9 : w - 3);

    for (int k = 0; k < 12; ++k) {
        organColour[static_cast<std::size_t>(k)] = organByLegend(k).organColour;
    }
}
