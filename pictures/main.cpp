#include "graph.h"
#include "pictures.h"
#include "program.h"

int main(int argc, char** argv) {
    startProgram("organ-pictures", argc, argv);
    enterChartYear();
    enterGraphics();
    drawPictureFrame();
    drawOrganLegend();
    drawYearHand();
    sweepOrganWheel();
    selectOrgans();
}
