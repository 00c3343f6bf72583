// organ-pictures: the organ wheel of a year with its legend, and for an organ
// picked in the legend a polar diagram of every organ's activity relative to
// it. The operations run in a fixed order over the program-wide values below;
// the organs are counted in legend order (GI first, P last).
#pragma once

#include "program/program.h"

#include <array>
#include <cstdint>
#include <string>

// The run's options: the last year the year question takes (2020, or 9999
// with --any-year), and whether an answer that is no well-formed number is
// asked again (--ask-again) rather than ending the run.
extern int16_t lastYear;
extern bool askAgain;
// The year entered, 1900..lastYear once accepted.
extern int16_t chartYear;
// First the wheel position of the year's organ, 1..12 (GI as 12); after every
// pass of the selection loop the legend position 0..11 of the highlighted organ.
extern int16_t wheelIndex;
// The highlighted legend row, 1..12 (row n shows legend position n - 1).
extern int16_t selectedRow;
// The key code last read by the selection loop.
extern unsigned char lastKey;
// The sweep parameter of the wheel pictures, and the petal radius at it.
extern double sweepAngle;
extern double petalRadius;
// Decimal text of one legend year.
extern std::string yearText;
// The organ colours in legend order.
extern std::array<int, 12> organColour;

// Takes the options of the run from the command line.
void takeOptions(const ProgramOptions& options);
// The introduction and the year entry; derives wheelIndex and fills organColour.
void enterChartYear();

// The first picture.
void drawPictureFrame();
void drawOrganLegend();
// Legend row k (a legend position, 0..11) as drawOrganLegend draws it, and
// its organ's name: "(+)GI-max  D:20.03 H:06 Y:1987, large intestine".
std::string legendWords(int k);
void drawYearHand();
void sweepOrganWheel();

// Puts petal point k (0..11) of a wheel around (centreX, centreY). c and s are
// the rounded petal radius times the cosine and sine of the sweep angle turned
// by (k mod 3)*pi/6; the point lies at that radius in the direction of the
// sweep angle plus k*pi/6, clockwise from the left: the k div 3 quarter turns
// exchange the cosine and sine and their signs.
void putPetalPoint(int centreX, int centreY, int k, int c, int s, int colour);

// The organ selection loop: Enter shows the second picture, Esc ends the program.
[[noreturn]] void selectOrgans();

// The second picture.
void drawSecondPictureFrame();
void drawRelativeActivityDiagram();

// The exit sequence: discards the rest of the input line, closes graphics and
// ends the program with exit code 0.
[[noreturn]] void endOrganPictures();

// Nearest integer, halves to the even neighbour: how this program rounds.
int roundToEven(double value);
