// birth-tables keeping its printed tables in a folder, for the tests while
// the command line does not carry the folder yet:
//
//   birth-tables-printing-to FOLDER [birth-tables' arguments]
//
// the program as birth/main.cpp runs it, its print back end the folder's.
#include "birth.h"
#include "console/console.h"
#include "printer/backend.h"
#include "printer/folder_backend.h"
#include "program/program.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    startProgram("birth-tables", argc - 1, argv + 1); // the folder in place of argv[0]
    setPrintBackend(folderPrintBackend("birth-tables", argv[1]));
    enterBirthData();
    showYearChart();
    showNineteenDayTable();
    showHourChart();
    showHourTable();
    endProgram(0);
}
