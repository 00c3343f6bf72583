/*
 * Draws the second picture, in which each organ's petal is sized by its weight against the
 * highlighted organ, and holds the exit sequence. wheelIndex must already be the highlighted
 * legend position, 0 to 11. The frame clears the wheel area first; then the percent labels fill
 * relativeActivity, which the petal loop reads.
 */
#include "console/console.h"
#include "organ.h"
#include "pictures.h"
#include "program/program.h"
#include "screen/graph.h"
#include "text/cp866.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;
constexpr int centreX = 245;
constexpr int centreY = 195;

// Organ k (k places after the highlighted one in legend order) weighs
// 50*(cos(k*pi/6) + 1) against it: 100 for itself, 0 six places away.
double relativeActivity[12];
std::string percentLabel;

struct LabelPlace {
    int k;
    int x;
    int y;
};
// Two to each band of the panel: the "+" column in its left margin, the "-"
// column in its right margin.
constexpr LabelPlace labelPlaces[12] = {
    {0, 400, 31}, {1, 400, 46}, {11, 590, 31}, {2, 400, 61},  {10, 590, 46}, {3, 400, 76},
    {9, 590, 61}, {4, 400, 91}, {8, 590, 76},  {5, 400, 106}, {7, 590, 91},  {6, 590, 106},
};

// Counts on from the highlighted organ and wraps at the legend's end: with wheelIndex 10, k = 3
// takes colour 1.
int organColourOf(int k) {
    return organColour[static_cast<std::size_t>((wheelIndex + k) % 12)];
}

void drawPercentLabels() {
    for (const LabelPlace& place : labelPlaces) {
        const int k = place.k;
        // The second half mirrors the first, so labelPlaces must list 12 - k before any k above 6.
        // For k = 2 the weight is 50 * (0.5 + 1) = 75, and k = 10 copies it.
        relativeActivity[k] = k <= 6 ? 50 * (std::cos(k * pi / 6) + 1) : relativeActivity[12 - k];
        percentLabel =
            (k <= 5 ? "+ " : "- ") + std::to_string(roundToEven(relativeActivity[k])) + "%";
        SetColor(organColourOf(k));
        OutTextXY(place.x, place.y, percentLabel);
    }
}

} // namespace

void drawSecondPictureFrame() {
    const OrganRecord& organ = organByLegend(wheelIndex);
    setPictureWords("the activity of each organ relative to " + std::string(organ.code) + ", " +
                    std::string(organName(organ.code)));
    setKeyHint("Enter: draw the relative diagram", hint_keys::enter);
    // Waits for the line before anything is cleared, so the previous picture stays visible until
    // then.
    discardLine();
    SetFillStyle(solidFill, 0);
    Bar(2, 2, 388, 368);

    SetColor(7);
    OutTextXY(9, 192, "*");
    OutTextXY(193, 13, "      *");
    OutTextXY(193, 370, "      *");
    OutTextXY(373, 192, "*");

    SetColor(8);
    OutTextXY(8, 379, utf8ToCp866("Разработка О.Лунокварт "));
    OutTextXY(373, 171, "N");
    OutTextXY(373, 155, "I");
    OutTextXY(373, 139, "M");
    OutTextXY(9, 245, "X");
    OutTextXY(9, 229, "A");
    OutTextXY(9, 213, "M");
    OutTextXY(13, 13, "                    M I D D L E ");
    OutTextXY(195, 370, "         M I D D L E ");
    Line(9, 195, 374, 195);
    Line(245, 13, 245, 370);
}

void drawRelativeActivityDiagram() {
    drawPercentLabels();

    // The reference circle around (195, 195), and the twelve petals around the
    // diagram centre, growing together pass by pass.
    sweepAngle = -pi;
    do {
        PutPixel(195 + roundToEven(166 * std::cos(sweepAngle)),
                 195 + roundToEven(166 * std::sin(sweepAngle)), 8);
        for (int k = 0; k < 12; ++k) {
            // The radius grows from 0 at -pi to twice the weight at angle 0, so the highlighted
            // organ reaches 200 and the one opposite stays a point.
            petalRadius = relativeActivity[k] * (std::cos(sweepAngle) + 1);
            // Only the turn within a quarter is added here; putPetalPoint supplies the rest. k = 7
            // gets pi/6 here and two quarter turns there.
            const double phi = sweepAngle + (k % 3) * pi / 6;
            putPetalPoint(centreX, centreY, k, roundToEven(petalRadius * std::cos(phi)),
                          roundToEven(petalRadius * std::sin(phi)), organColourOf(k));
        }
        sweepAngle += pi / 300;
    } while (sweepAngle < pi);
}

void endOrganPictures() {
    setKeyHint("Enter: end", hint_keys::enter);
    // Has to come before CloseGraph, so that the picture remains while the line is awaited. A line
    // end still pending from the year answer satisfies it at once.
    discardLine();
    CloseGraph();
    endProgram(0);
}
