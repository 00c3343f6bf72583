#include "birth.h"
#include "console.h"
#include "graph.h"

int main() {
    setProgramName("birth-tables");
    prepareGraphics();
    enterBirthData();
    showYearChart();
    showNineteenDayTable();
    showHourChart();
    showHourTable();
    endProgram(0);
}
