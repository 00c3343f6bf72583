/*
 * Asks on the console for the birth date and time and for the year to chart, and leaves the
 * answers, with the values derived from them, in the program-wide variables. Each question has a
 * loop of its own that ends only on an answer in range. The order matters: the day number needs
 * the birth year, day and month, so personInputs is meaningful only after enterBirthData has run.
 */
#include "birth.h"
#include "console/console.h"
#include "organ.h"

#include <cmath>
#include <string>

int16_t lastYear = usualLastYear;
bool askAgain = false;
int16_t birthYear;
int16_t birthDay;
int16_t birthMonth;
int16_t birthDayOfYear;
int16_t birthYearCycle;
int16_t birthHour;
int16_t birthMinute;
double birthTimeIndex;
int16_t chartYear;
int16_t chartYearCycle;

void takeOptions(const ProgramOptions& options) {
    lastYear = static_cast<int16_t>(options.anyYear ? widestLastYear : usualLastYear);
    askAgain = options.askAgain;
}

namespace {

void writeYearMessage() {
    // The upper bound follows lastYear, but the lower one is fixed text, so a change of firstYear
    // has to be made here too.
    writeLine("  Thise is mistake! Please input correct number from 1900 to " +
              std::to_string(lastYear) + ".");
}

bool yearInRange(int16_t year) {
    return year >= firstYear && year <= lastYear;
}

} // namespace

ActivityInputs personInputs() {
    // Filled by position, so this order has to match the fields of ActivityInputs.
    return {chartYearCycle, birthDayOfYear, birthYearCycle};
}

void enterBirthData() {
    writeLine("      This operation may to give the year\"s characteristics");
    writeLine("  of organ\"s reflectionary activity for any year related to the");
    writeLine("                 birthday of a certain person.");

    for (;;) {
        writeText("  Year of Birth = ");
        // The range is tested only when the read succeeded; a year out of range is asked again
        // whatever askAgain says.
        if (readNumberAnswer(birthYear, askAgain) && yearInRange(birthYear)) {
            birthYearCycle = yearCycle(birthYear);
            break;
        }
        writeYearMessage();
    }
    for (;;) {
        writeText("   Day of Birth = ");
        if (readNumberAnswer(birthDay, askAgain) && birthDay >= 1 && birthDay <= 31) {
            break;
        }
        writeLine("   Thise is mistake! Please input correct number from 1 to 31.");
    }
    for (;;) {
        writeText(" Month of Birth = ");
        if (readNumberAndLineAnswer(birthMonth, askAgain) && birthMonth >= 1 && birthMonth <= 12) {
            break;
        }
        writeLine("    Thise is Mistake! Please input correct number from 1 to 12.");
    }
    birthDayOfYear = dayOfYear(birthDay, birthMonth, birthYear);

    for (;;) {
        writeLine("  Please input time of your birth as follows: 21 hour 33 minute - \" 21.33 \"");
        writeLine("    If You don\"t know the time of your birth, please input \"0\".");
        writeText("   Hour of Birth = ");
        double birthTime = 0;
        if (readTimeAnswer(birthTime, askAgain)) {
            // The digits after the point are minutes: 21.5 is 21 hours 50 minutes.
            double hour = std::trunc(birthTime);
            // Rounded because (21.33 - 21) * 100 can come out just under 33, which a plain cast
            // would cut to 32. An answer of 21.60 gives minute 60 and is refused; the sign test
            // below is what stops -0.30, whose hour and minute pass both upper limits.
            double minute = std::round((birthTime - hour) * 100);
            if (birthTime >= 0 && hour <= 23 && minute <= 59) {
                birthHour = static_cast<int16_t>(hour);
                birthMinute = static_cast<int16_t>(minute);
                break;
            }
        }
        writeLine("   Thise is mistake! Please input correct number from 00.00 to 23.59.");
    }
    birthTimeIndex = 4.0 * birthHour + 24 + (birthMinute % 15);

    for (;;) {
        writeText("Year  = ");
        if (readNumberAnswer(chartYear, askAgain) && yearInRange(chartYear)) {
            chartYearCycle = yearCycle(chartYear);
            break;
        }
        writeYearMessage();
    }
}
