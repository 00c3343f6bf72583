#include "graph.h"
#include "pictures.h"

int main() {
    setProgramName("organ-pictures");
    prepareGraphics();
    enterChartYear();
    startGraphics();
    drawPictureFrame();
    drawOrganLegend();
    drawYearHand();
    sweepOrganWheel();
    selectOrgans();
}
