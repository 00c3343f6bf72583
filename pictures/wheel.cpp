/*
 * Plots a twelve-petal wheel pixel by pixel, with five rim circles around it, and draws a hand
 * from its centre. One sweep over a full turn drives petals and rim together, keeping its angle
 * and radius in globals.
 */
#include "pictures.h"
#include "screen/graph.h"

#include <cmath>
#include <numbers>

double sweepAngle;
double petalRadius;

namespace {

constexpr int centre = 195;
constexpr double pi = std::numbers::pi;

struct RimCircle {
    int radius;
    int colour;
};
constexpr RimCircle rim[5] = {{170, 9}, {169, 9}, {168, 7}, {167, 8}, {166, 8}};

} // namespace

// Index 0 points left, to (25, 195), and 3 points up, matching the direction of the petal with
// that number.
void drawYearHand() {
    SetColor(9);
    const double a = wheelIndex * pi / 6;
    Line(centre, centre, centre - roundToEven(170 * std::cos(a)),
         centre - roundToEven(170 * std::sin(a)));
}

// Quarter turns reuse three rounded offsets for twelve petals: k = 4 takes offset 1 (30 degrees)
// turned by 90, so 120.
void putPetalPoint(int centreX, int centreY, int k, int c, int s, int colour) {
    switch (k / 3) {
    case 0:
        PutPixel(centreX - c, centreY - s, colour);
        break;
    case 1:
        PutPixel(centreX + s, centreY - c, colour);
        break;
    case 2:
        PutPixel(centreX + c, centreY + s, colour);
        break;
    default:
        PutPixel(centreX - s, centreY + c, colour);
        break;
    }
}

void sweepOrganWheel() {
    sweepAngle = -pi;
    do {
        // Runs from 0 at -pi to 150 at angle 0, so petals stay inside the rim's smallest radius,
        // 166.
        petalRadius = 75 * (std::cos(sweepAngle) + 1);
        int c[3];
        int s[3];
        for (int j = 0; j < 3; ++j) {
            const double phi = sweepAngle + j * pi / 6;
            c[j] = roundToEven(petalRadius * std::cos(phi));
            s[j] = roundToEven(petalRadius * std::sin(phi));
        }
        for (int k = 0; k < 12; ++k) {
            putPetalPoint(centre, centre, k, c[k % 3], s[k % 3],
                          organColour[static_cast<std::size_t>(k)]);
        }
        for (const RimCircle& circle : rim) {
            PutPixel(centre + roundToEven(circle.radius * std::cos(sweepAngle)),
                     centre + roundToEven(circle.radius * std::sin(sweepAngle)), circle.colour);
        }
        sweepAngle += pi / 300;
    } while (sweepAngle < pi);
}
