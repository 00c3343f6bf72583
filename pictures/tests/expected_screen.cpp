/*
 * Builds the screen a picture should leave and compares a snapshot with it. Each pixel holds a
 * 16-bit mask with one bit per permitted colour. Drawing must follow the order of the program's
 * own drawing, because a later certain pixel replaces what was there. Where a coordinate falls on
 * a half, both neighbours are permitted, so the expectation does not depend on how the program
 * breaks ties.
 */
#include "expected_screen.h"

#include "screen/font8x8.h"
#include "text/cp866.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

bool onScreen(int x, int y) {
    return x >= 0 && x < 640 && y >= 0 && y < 480;
}

// The integers a real coordinate may round to: one, or both neighbours of a half.
std::vector<int> roundings(double v) {
    double below = std::floor(v);
    // The tolerance catches halves that floating-point error has moved slightly. 2.5 gives 2 and
    // 3, -2.5 gives -3 and -2, and 2.4 gives only 2.
    if (std::abs(v - below - 0.5) < 1e-9) {
        return {static_cast<int>(below), static_cast<int>(below) + 1};
    }
    return {static_cast<int>(std::lround(v))};
}

// A line needs one definite end, so a coordinate on a half fails the test instead of being
// guessed.
int roundedEnd(double v) {
    std::vector<int> r = roundings(v);
    EXPECT_EQ(r.size(), 1u) << "an end point on a half";
    return r[0];
}

struct FrameText {
    int colour;
    int x;
    int y;
    const char* text;
};

// Items 1 to 7.
constexpr FrameText blueTexts[] = {
    {1, 587, 15, " спад"},       {1, 581, 122, " седа-"},
    {1, 581, 129, " тация"},     {1, 445, 7, "СОСТОЯНИЯ БОЛЕЗНИ"},
    {1, 452, 32, " ПРОЯВЛЕНИЕ"}, {1, 452, 62, " СОХРАНЕНИЕ"},
    {1, 452, 92, " НАКОПЛЕНИЕ"},
};
// Items 12 to 37, after the panel's rules.
constexpr FrameText greyTexts[] = {
    {8, 9, 195, "*"},
    {8, 195, 13, "*"},
    {8, 195, 370, "*"},
    {8, 374, 195, "*"},
    {8, 397, 15, "подьем"},
    {8, 399, 122, "тони-"},
    {8, 399, 129, "зация"},
    {8, 450, 130, "  МЕТОДЫ ЛЕЧЕНИЯ"},
    {8, 452, 42, "       АКТИВНЫЕ"},
    {8, 452, 72, "      УМЕРЕННЫЕ"},
    {8, 452, 102, "      ПАССИВНЫЕ"},
    {8, 8, 379, "Разработка О.Лунокварт "},
    {8, 13, 13, "  D:22.08  H:12 "},
    {8, 195, 370, "  H:18  D:22.12 "},
    {8, 369, 177, "H"},
    {8, 367, 166, "00"},
    {8, 369, 141, "D:"},
    {8, 367, 130, "22"},
    {8, 369, 114, "M:"},
    {8, 367, 103, "09"},
    {8, 7, 288, "03"},
    {8, 7, 277, "M:"},
    {8, 7, 262, "21"},
    {8, 7, 251, "D:"},
    {8, 7, 221, "06"},
    {8, 7, 210, "H:"},
};

// Each row's year: the cycle start plus the organ's place in the calendar order.
constexpr int legendOffsets[12] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2};

// The hand turns 30 degrees per step, clockwise from the left. Index 3 gives a quarter turn and
// ends at (195, 25), straight up.
void drawYearHand(ExpectedScreen& e, int wheelIndex) {
    double a = wheelIndex * pi / 6;
    e.line(195, 195, 195 - roundedEnd(170 * std::cos(a)), 195 - roundedEnd(170 * std::sin(a)), 9);
}

void drawOrganWheel(ExpectedScreen& e) {
    struct Rim {
        int radius;
        int colour;
    };
    constexpr Rim rim[5] = {{170, 9}, {169, 9}, {168, 7}, {167, 8}, {166, 8}};
    // Counting whole steps keeps rounding errors from adding up in t, and includes both ends of
    // the turn.
    for (int n = 0; n <= 600; ++n) {
        double t = -pi + n * pi / 300;
        // At most 150, so the petals stay inside the rim circles, the smallest of which has radius
        // 166.
        double r = 75 * (std::cos(t) + 1);
        for (int k = 0; k < 12; ++k) {
            double direction = t + k * pi / 6;
            // The minus signs make direction 0 point left; as y grows downwards, larger angles
            // turn clockwise.
            e.point(195, 195, -r * std::cos(direction), -r * std::sin(direction), legendColour[k]);
        }
        for (const Rim& circle : rim) {
            e.point(195, 195, circle.radius * std::cos(t), circle.radius * std::sin(t),
                    circle.colour);
        }
    }
}

} // namespace

// Mask 1 has only bit 0 set, so an untouched pixel must have colour 0.
ExpectedScreen::ExpectedScreen() : masks(640 * 480, 1) {}

// Replaces the whole mask, so the new colour becomes the only one permitted. Points off the screen
// are dropped.
void ExpectedScreen::set(int x, int y, int colour) {
    if (onScreen(x, y)) {
        masks[static_cast<std::size_t>(y * 640 + x)] = static_cast<uint16_t>(1u << colour);
    }
}

// Adds a colour and keeps the earlier ones, since the program may have drawn on the neighbouring
// pixel instead. Colour 1 over a certain 9 permits both.
void ExpectedScreen::maybe(int x, int y, int colour) {
    if (onScreen(x, y)) {
        masks[static_cast<std::size_t>(y * 640 + x)] |= static_cast<uint16_t>(1u << colour);
    }
}

// The conversion to CP866 leaves one byte per character, so the byte index gives the 8-pixel
// column as well as the glyph.
void ExpectedScreen::text(int x, int y, std::string_view utf8, int colour) {
    std::string bytes = utf8ToCp866(utf8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char* glyph = fontGlyphs[static_cast<unsigned char>(bytes[i])];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                // The top bit is the leftmost pixel. Clear bits draw nothing, so whatever lies
                // behind the text shows through.
                if (glyph[row] & (0x80 >> column)) {
                    set(x + 8 * static_cast<int>(i) + column, y + row, colour);
                }
            }
        }
    }
}

void ExpectedScreen::bar(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            set(x, y, colour);
        }
    }
}

void ExpectedScreen::line(int x1, int y1, int x2, int y2, int colour) {
    const int dx = x2 - x1, dy = y2 - y1;
    // Stepping along the longer side gives one point per step and leaves no gaps.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i <= n; ++i) {
        // Along the major axis step by step; the minor coordinate is the true
        // line's, rounded, and either neighbour where it lies on a half.
        const int major = (xMajor ? x1 : y1) + (xMajor ? (dx < 0 ? -i : i) : (dy < 0 ? -i : i));
        // From (0, 0) to (4, 2), step 1 lies at y = 0.5, so both (1, 0) and (1, 1) are permitted.
        // The test for n == 0 avoids a division by zero when both ends coincide.
        const double minor =
            (xMajor ? y1 : x1) + (n == 0 ? 0.0 : static_cast<double>(xMajor ? dy : dx) * i / n);
        std::vector<int> minors = roundings(minor);
        for (int m : minors) {
            int x = xMajor ? major : m;
            int y = xMajor ? m : major;
            if (minors.size() == 1) {
                set(x, y, colour);
            } else {
                maybe(x, y, colour);
            }
        }
    }
}

void ExpectedScreen::point(int cx, int cy, double dx, double dy, int colour) {
    std::vector<int> xs = roundings(dx), ys = roundings(dy);
    for (int x : xs) {
        for (int y : ys) {
            // A pixel is certain only if both coordinates are. One half leaves two candidates, two
            // halves leave four.
            if (xs.size() == 1 && ys.size() == 1) {
                set(cx + x, cy + y, colour);
            } else {
                maybe(cx + x, cy + y, colour);
            }
        }
    }
}

// The colour is checked before it is used as a shift count. The position is not checked, so
// callers must pass one on the screen.
bool ExpectedScreen::allows(int x, int y, int colour) const {
    return colour >= 0 && colour < 16 &&
           (masks[static_cast<std::size_t>(y * 640 + x)] & (1u << colour)) != 0;
}

// Gives a plain number for a single permitted colour and a braced list such as {1,9} for several.
std::string ExpectedScreen::describe(int x, int y) const {
    std::string colours;
    int count = 0;
    for (int c = 0; c < 16; ++c) {
        if (masks[static_cast<std::size_t>(y * 640 + x)] & (1u << c)) {
            if (count++ > 0) {
                colours += ',';
            }
            colours += std::to_string(c);
        }
    }
    return count == 1 ? colours : "{" + colours + "}";
}

int countMismatches(const Snapshot& s, const ExpectedScreen& e, int x1, int y1, int x2, int y2) {
    int wrong = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // wrong rises only on a mismatch, and no more than five are reported in detail; the
            // returned count still includes all of them.
            if (!e.allows(x, y, s.at(x, y)) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << s.at(x, y)
                              << ", expected " << e.describe(x, y);
            }
        }
    }
    return wrong;
}

// The rules are drawn between the two groups of text, so the grey words lie on top wherever they
// meet.
void drawPictureFrame(ExpectedScreen& e) {
    for (const FrameText& t : blueTexts) {
        e.text(t.x, t.y, t.text, t.colour);
    }
    e.line(390, 26, 638, 26, 1);
    e.line(638, 117, 390, 117, 1);
    e.line(390, 56, 638, 56, 1);
    e.line(638, 87, 390, 87, 1);
    for (const FrameText& t : greyTexts) {
        e.text(t.x, t.y, t.text, t.colour);
    }
}

// Row k = 3 has offset 6, so the cycle starting in 1984 shows 1990 there.
void drawLegend(ExpectedScreen& e, int cycleStart) {
    for (int k = 0; k < 12; ++k) {
        e.text(395, 155 + 20 * k, legendLabels[k], legendColour[k]);
        e.text(602, 155 + 20 * k, std::to_string(cycleStart + legendOffsets[k]), legendColour[k]);
    }
}

// wheelIndex is the value from the year entry, 1 to 12, not a legend position; only the hand uses
// it.
ExpectedScreen firstPicture(int cycleStart, int wheelIndex) {
    ExpectedScreen e;
    drawPictureFrame(e);
    drawLegend(e, cycleStart);
    drawYearHand(e, wheelIndex);
    drawOrganWheel(e);
    return e;
}

// Starts from a blank screen without the wheel, because the program clears that area before the
// first selection.
ExpectedScreen selectionScreen(int cycleStart, int row) {
    ExpectedScreen e;
    drawPictureFrame(e);
    e.bar(1, 1, 388, 389, 0);
    // One box, on the row; every row's text on top.
    e.bar(392, 20 * row + 130, 470, 20 * row + 147, 9);
    // Clearing the inside leaves a frame 3 pixels wide at the sides and 2 at top and bottom. The
    // legend has to follow, or this bar would wipe out the row's label.
    e.bar(395, 20 * row + 132, 467, 20 * row + 145, 0);
    drawLegend(e, cycleStart);
    return e;
}

// Draws over a screen that already holds the panel and the legend; highlighted is a legend
// position, 0 to 11.
void drawSecondPicture(ExpectedScreen& e, int highlighted, const LabelColours& labels) {
    e.bar(2, 2, 388, 368, 0);
    e.text(9, 192, "*", 7);
    e.text(193, 13, "      *", 7);
    e.text(193, 370, "      *", 7);
    e.text(373, 192, "*", 7);
    e.text(8, 379, "Разработка О.Лунокварт ", 8);
    e.text(373, 171, "N", 8);
    e.text(373, 155, "I", 8);
    e.text(373, 139, "M", 8);
    e.text(9, 245, "X", 8);
    e.text(9, 229, "A", 8);
    e.text(9, 213, "M", 8);
    e.text(13, 13, "                    M I D D L E ", 8);
    e.text(195, 370, "         M I D D L E ", 8);
    e.line(9, 195, 374, 195, 8);
    e.line(245, 13, 245, 370, 8);

    const char* left[6] = {"+ 100%", "+ 93%", "+ 75%", "+ 50%", "+ 25%", "+ 7%"};
    // This column runs from k = 11 down to 6, so its first five entries mirror the left column's
    // from k = 1. For k = 11 the weight is 50 * (0.866 + 1) = 93.3, shown as 93.
    const char* right[6] = {"- 93%", "- 75%", "- 50%", "- 25%", "- 7%", "- 0%"};
    for (int i = 0; i < 6; ++i) {
        e.text(400, 31 + 15 * i, left[i], labels.left[i]);
        e.text(590, 31 + 15 * i, right[i], labels.right[i]);
    }

    // Organ k, k places after the highlighted one, weighs 50 (cos(k pi/6) + 1);
    // its petal is the cardioid of that size in the direction k pi/6 clockwise
    // from the left, around (245, 195), inside the circle of radius 166 around
    // (195, 195).
    for (int n = 0; n <= 600; ++n) {
        double t = -pi + n * pi / 300;
        // The circle's point comes before the petals' in each pass, as in the program, so petals
        // win on a pixel they share within that pass.
        e.point(195, 195, 166 * std::cos(t), 166 * std::sin(t), 8);
        for (int k = 0; k < 12; ++k) {
            double weight = 50 * (std::cos(k * pi / 6) + 1);
            double r = weight * (std::cos(t) + 1);
            double direction = t + k * pi / 6;
            e.point(245, 195, -r * std::cos(direction), -r * std::sin(direction),
                    legendColour[(highlighted + k) % 12]);
        }
    }
}
