/*
 * Runs each operation once, in the order in which they fill the shared values.
 */
#include "birth.h"
#include "console/console.h"
#include "program/program.h"

int main(int argc, char** argv) {
    takeOptions(startProgram("birth-tables", argc, argv));
    enterBirthData();
    showYearChart();
    showNineteenDayTable();
    showHourChart();
    showHourTable();
    endProgram(0);
}
