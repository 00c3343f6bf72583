#include "graph.h"
#include "pictures.h"

int main() {
    setProgramName("organ-pictures");
    prepareGraphics();
    enterChartYear();
    enterGraphics();
    drawPictureFrame();
    drawOrganLegend();
    drawYearHand();
    sweepOrganWheel();
    selectOrgans();
}
