#include "birth.h"
#include "console.h"

int main() {
    enterBirthData();
    showNineteenDayTable();
    endProgram(0);
}
