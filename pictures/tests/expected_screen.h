// The screens organ-pictures should show, built in the test from the texts,
// places, colours and formulas of the pictures, point by point.
//
// Where a coordinate falls on a half, the program may round either way: such
// a point allows either pixel, and the pixels it may cover keep what they had
// as well.
#pragma once

#include "snapshot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The organ colours in legend order, GI first, P last.
inline constexpr int legendColour[12] = {15, 14, 6, 4, 12, 13, 5, 3, 11, 10, 2, 7};
// The legend's texts in legend order, each followed by its year.
inline constexpr const char* legendLabels[12] = {
    "(+)GI-max  D:20.03 H:06 Y:", "(+) E-max  D:19.04 H:08 Y:", "(-)RP-max  D:20.05 H:10 Y:",
    "(-) C-max  D:21.06 H:12 Y:", "(+)IG-max  D:22.07 H:14 Y:", "(+) V-max  D:23.08 H:16 Y:",
    "(-) R-max  D:22.09 H:18 Y:", "(-)MC-max  D:23.10 H:20 Y:", "(+)TR-max  D:21.11 H:22 Y:",
    "(+)VB-max  D:21.12 H:24 Y:", "(-) F-max  D:19.01 H:02 Y:", "(-) P-max  D:18.02 H:04 Y:",
};

class ExpectedScreen {
  public:
    ExpectedScreen();
    // The pixel is the colour.
    void set(int x, int y, int colour);
    // The pixel may become the colour or keep what it had.
    void maybe(int x, int y, int colour);
    // 8x8 font text, only glyph pixels drawn; the text is UTF-8.
    void text(int x, int y, std::string_view utf8, int colour);
    void bar(int x1, int y1, int x2, int y2, int colour);
    // A one-pixel line from end to end, the pixels nearest the true line.
    void line(int x1, int y1, int x2, int y2, int colour);
    // The pixel (cx + dx, cy + dy), the offsets rounded to the nearest integer.
    void point(int cx, int cy, double dx, double dy, int colour);
    bool allows(int x, int y, int colour) const;
    // Colours allowed at the pixel, as text ("9" or "{4,9}").
    std::string describe(int x, int y) const;

  private:
    std::vector<uint16_t> masks; // bit c set: colour c allowed
};

// Compares every pixel of the rectangle (inclusive) and reports the first few
// that differ as test failures; returns how many differ.
int countMismatches(const Snapshot& s, const ExpectedScreen& e, int x1 = 0, int y1 = 0,
                    int x2 = 639, int y2 = 479);

// The first picture of a year: the frame, the legend of the cycle that starts
// in cycleStart, the year hand of wheelIndex (1..12) and the organ wheel.
ExpectedScreen firstPicture(int cycleStart, int wheelIndex);
// The screen in the selection loop before any second picture: the wheel area
// cleared, the box on the row (1..12), the legend redrawn.
ExpectedScreen selectionScreen(int cycleStart, int row);
// The colours of the twelve percentage labels: the left column from the top
// (+100% .. +7%), then the right column from the top (-93% .. -0%).
struct LabelColours {
    int left[6];
    int right[6];
};
// The second picture over a selection screen, for the highlighted legend
// position (0..11).
void drawSecondPicture(ExpectedScreen& e, int highlighted, const LabelColours& labels);

// Parts, for tests that look at one of them.
void drawPictureFrame(ExpectedScreen& e);
void drawLegend(ExpectedScreen& e, int cycleStart);
