/*
 * Settles options and year before graphics open, draws the first picture, then stays in
 * selectOrgans, which never returns.
 */
#include "pictures.h"
#include "program/program.h"
#include "screen/graph.h"

int main(int argc, char** argv) {
    takeOptions(startProgram("organ-pictures", argc, argv));
    enterChartYear();
    enterGraphics();
    drawPictureFrame();
    drawOrganLegend();
    drawYearHand();
    sweepOrganWheel();
    selectOrgans();
}
