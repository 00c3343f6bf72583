/*
 * Asks for a start date, a name and a family name, then writes a table of activity percentages
 * with a row for each day and a column for each organ, on the screen and, if wanted, on the
 * printer. The start date is combined with chartYear, so the birth data has to be entered before.
 * The date question, the printed birthday line and the wait after a table are used by the 24-hour
 * part as well.
 */
#include "birth.h"
#include "console/console.h"
#include "organ.h"
#include "program/program.h"

int16_t startDay;
int16_t startMonth;
int16_t startDayNumber;
std::string personName;
std::string familyName;
char printAnswer;
PrinterChannel tablePrinter;

// Writes straight into the caller's variables, so a refused answer may stand there until a good
// one replaces it; on return both are in range. The day is asked before the month is known and is
// tested against 31 alone.
void enterDate(int16_t& day, int16_t& month) {
    for (;;) {
        writeText("   Day   = ");
        if (readNumberAnswer(day, askAgain) && day >= 1 && day <= 31) {
            break;
        }
        writeLine("   Thise is mistake! Please input correct number from 1 to 31.");
    }
    for (;;) {
        writeText("   Month = ");
        if (readNumberAndLineAnswer(month, askAgain) && month >= 1 && month <= 12) {
            break;
        }
        writeText("    Thise is Mistake!  Please input correct number from 1 to 12.");
    }
}

namespace {

// The screen's twin of printTimeOfBirthday; a change to the wording of one belongs in the other.
void writeTimeOfBirthday() {
    writeText("  Time of Birthday: ");
    writeInt(birthHour);
    writeText(".");
    writeInt(birthMinute);
    writeText(" H/min    ");
    writeInt(birthDay);
    writeText(".");
    writeInt(birthMonth);
    writeText(".");
    writeInt(birthYear);
    writeLine();
}

} // namespace

void printTimeOfBirthday(PrinterChannel& printer) {
    printerWrite(printer, "  Time of Birthday: ");
    printerWriteInt(printer, birthHour);
    printerWrite(printer, ".");
    printerWriteInt(printer, birthMinute);
    printerWrite(printer, " H/min    ");
    printerWriteInt(printer, birthDay);
    printerWrite(printer, ".");
    printerWriteInt(printer, birthMonth);
    printerWrite(printer, ".");
    printerWriteInt(printer, birthYear);
    printerWriteLine(printer);
}

void showNineteenDayTable() {
    writeLine("        This operation may to give the 19-dayes\"s table    ");
    writeLine("        of perscentage relations between reflectionary activity ");
    writeLine("                      of 12 main human organs");
    enterDate(startDay, startMonth);
    startDayNumber = dayOfYear(startDay, startMonth, chartYear);

    writeText("  Name: ");
    // The name and the family name outlive this table, since showHourTable prints them in its own
    // heading.
    personName = readText(15);
    discardLine();
    writeText("  Family: ");
    familyName = readText(22);
    discardLine();
    writeText("Print (P) ");
    printAnswer = readChar();
    discardLine();
    // Any answer other than P or p means no printing. tablePrinter is opened only in that case, so
    // each use of it below has to stay behind this flag.
    bool printing = printAnswer == 'P' || printAnswer == 'p';
    if (printing) {
        rewritePrinter(tablePrinter, "prn", "19-days");
    }

    writeTimeOfBirthday();
    writeText("  Percentage\"s activity for 19 dayes from ");
    writeInt(startDay);
    writeText(".");
    writeInt(startMonth);
    writeText(".");
    writeInt(chartYear);
    writeLine();
    writeLine(columnHeaderLine);
    writeLine();

    if (printing) {
        printerWriteLine(tablePrinter, "Name: " + personName);
        printerWriteLine(tablePrinter, "Family: " + familyName);
        printTimeOfBirthday(tablePrinter);
        printerWrite(tablePrinter, "Percentage\"s activity for 19 dayes from ");
        printerWriteInt(tablePrinter, startDay);
        printerWrite(tablePrinter, ".");
        printerWriteInt(tablePrinter, startMonth);
        printerWrite(tablePrinter, ".");
        printerWriteInt(tablePrinter, chartYear);
        printerWriteLine(tablePrinter);
        printerWriteLine(tablePrinter, columnHeaderLine);
    }

    const ActivityInputs inputs = personInputs();
    // The day number simply counts up and is not brought back at the end of the year, so a start
    // late in December hands activityPercent numbers beyond the last day.
    for (int d = startDayNumber; d <= startDayNumber + 19; ++d) {
        for (int k = 0; k < 12; ++k) {
            int p = activityPercent(k, d, inputs);
            if (printing) {
                printerWriteInt(tablePrinter, p, 5);
            }
            // Each column has its organ's colour on the screen. Both outputs use a width of 5,
            // which keeps the numbers under the names in columnHeaderLine.
            textColor(organByPhase(k).organColour);
            writeInt(p, 5);
        }
        if (printing) {
            printerWriteLine(tablePrinter);
        }
        writeLine();
    }
    waitAfterTable();
}

void waitAfterTable() {
    // The hint has to be set before the wait, which returns only after Enter, and is taken away
    // afterwards so that it does not stay in the title during the next operation.
    setKeyHint("Enter: go on", hint_keys::enter);
    discardLine();
    setKeyHint("", hint_keys::none);
}
