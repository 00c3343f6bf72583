#include "graph.h"
#include "pictures.h"

int main() {
    setProgramName("organ-pictures");
    enterChartYear();
    startGraphics();
    drawPictureFrame();
    drawOrganLegend();
    drawYearHand();
    sweepOrganWheel();
    selectOrgans();
}
