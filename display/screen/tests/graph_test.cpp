/*
 * Checks the drawing calls by comparing the entire surface with a function that gives the expected
 * palette number at each point. The fixture starts headless graphics before each test and closes
 * them afterwards. The shape and text tests repaint the background before each case, so one case
 * cannot hide or spoil the next. Stray pixels fail a test just as missing ones do.
 */
#include "headless_graphics.h"
#include "run_program.h"
#include "screen/font8x8.h"
#include "screen/graph.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;
// The palette number a pixel should have.
using Expected = std::function<int(int x, int y)>;

// Every pixel of the screen against `expected`; names the first few that differ.
testing::AssertionResult screenIs(const Expected& expected) {
    // Counts every mismatch but describes the first five: the short-circuit raises wrong just for
    // differing pixels, and later ones add no text.
    int wrong = 0;
    std::string report;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            int want = expected(x, y);
            int got = surfacePixel(x, y);
            if (got != want && ++wrong <= 5) {
                report += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                          std::to_string(got) + " not " + std::to_string(want) + ";";
            }
        }
    }
    if (wrong == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << wrong << " pixels differ:" << report;
}

// The set is captured by copy, so the returned function does not depend on the caller's object
// staying alive.
Expected only(const Pixels& pixels, int colour) {
    return [pixels, colour](int x, int y) { return pixels.count({x, y}) != 0 ? colour : 0; };
}

Expected where(std::function<bool(int, int)> inside, int colour) {
    return [inside, colour](int x, int y) { return inside(x, y) ? colour : 0; };
}

// Both edges are included, as in Bar and Line, so box(0, 240, 639, 240, 12) is one full row.
Expected box(int left, int top, int right, int bottom, int colour) {
    return where([=](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; },
                 colour);
}

const Expected nothing = [](int, int) { return 0; };

// Each test has graphics on, headless, with its snapshots in a folder of its own.
class Graph : public testing::Test {
  protected:
    void SetUp() override { startHeadlessGraphics(folder.path); }
    // Graphics are closed while the variable is still set and the folder member still exists,
    // because closing writes a last snapshot. The variable is then removed so that it does not
    // carry over into later tests.
    void TearDown() override {
        CloseGraph();
        unsetenv("ORGANCLOCK_SNAPSHOTS");
    }
    TempDir folder;
};

// One table row: draw runs on a screen of colour 0, and expected describes the whole screen
// afterwards, not just the shape.
struct Shape {
    const char* name;
    std::function<void()> draw;
    Expected expected;
};

// The expected pixels are written out by hand rather than computed, so they do not share the line
// formula they check.
TEST_F(Graph, ShapesAreExactAndClippedNeverWrapped) {
    // Seven steps across and three down: the row moves on at steps 2, 4 and 6, which gives pairs
    // of pixels.
    const Pixels shallow = {{10, 10}, {11, 10}, {12, 11}, {13, 11},
                            {14, 12}, {15, 12}, {16, 13}, {17, 13}};
    // Here y is the major axis: seven steps down and two across, with the column moving on at
    // steps 2 and 6.
    const Pixels steep = {{20, 5}, {20, 6},  {21, 7},  {21, 8},
                          {21, 9}, {21, 10}, {22, 11}, {22, 12}};
    // The visible part of a line from (630,470) to (651,478). It must keep the slope 8/21 of the
    // full line, so clipping may not move the end point and draw a new line to it.
    const Pixels offRight = {{630, 470}, {631, 470}, {632, 471}, {633, 471}, {634, 472},
                             {635, 472}, {636, 472}, {637, 473}, {638, 473}, {639, 473}};
    // The line starts at (100,-3) and first reaches row 0 at x = 107, so the search for the first
    // visible step is tested, not just the major-axis limits.
    const Pixels offTop = {{107, 0}, {108, 0}, {109, 0}, {110, 1}, {111, 1},
                           {112, 2}, {113, 2}, {114, 2}, {115, 3}, {116, 3},
                           {117, 3}, {118, 4}, {119, 4}, {120, 5}, {121, 5}};
    const Pixels offBottom = {{400, 476}, {401, 476}, {402, 477}, {403, 477}, {404, 478},
                              {405, 478}, {406, 478}, {407, 479}, {408, 479}, {409, 479}};
    // From (5,-10) to (8,11), step 10 is the first on the screen. Its offset is 81 / 42 = 1, hence
    // x = 6 at y = 0, and the next step already moves to x = 7.
    const Pixels steepOffTop = {{6, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4},  {7, 5},
                                {7, 6}, {7, 7}, {8, 8}, {8, 9}, {8, 10}, {8, 11}};
    const Pixels steepOffBottom = {{300, 475}, {301, 476}, {301, 477}, {302, 478}, {303, 479}};

    // Shapes run in order on one surface. The far end points case changes rows exactly at the left
    // edge: its step 1000001 is x = 0 with offset 4000003 / 4000002 = 1, while the step before
    // still gives 0, so row 1 alone is visible.
    const std::vector<Shape> shapes = {
        {"shallow line", [] { Line(10, 10, 17, 13); }, only(shallow, 12)},
        {"shallow line backwards", [] { Line(17, 13, 10, 10); }, only(shallow, 12)},
        {"steep line", [] { Line(20, 5, 22, 12); }, only(steep, 12)},
        {"steep line backwards", [] { Line(22, 12, 20, 5); }, only(steep, 12)},
        {"line of one point", [] { Line(5, 5, 5, 5); }, only({{5, 5}}, 12)},
        // A tie, the true line halfway between two rows, goes to the row
        // toward the end point: drawn backwards, the other row.
        {"line with a tie", [] { Line(0, 0, 4, 1); },
         only({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}, 12)},
        {"line with a tie backwards", [] { Line(4, 1, 0, 0); },
         only({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}, 12)},
        {"line leaving on the right", [] { Line(630, 470, 651, 478); }, only(offRight, 12)},
        {"line entering from the right", [] { Line(651, 478, 630, 470); }, only(offRight, 12)},
        {"shallow line entering at the top", [] { Line(100, -3, 121, 5); }, only(offTop, 12)},
        {"shallow line leaving at the bottom", [] { Line(400, 476, 421, 484); },
         only(offBottom, 12)},
        {"steep line entering at the top", [] { Line(5, -10, 8, 11); }, only(steepOffTop, 12)},
        {"steep line leaving at the bottom", [] { Line(300, 475, 311, 490); },
         only(steepOffBottom, 12)},
        {"across the screen from far outside", [] { Line(-1000000, 240, 1000000, 240); },
         box(0, 240, 639, 240, 12)},
        {"far end points keep the slope", [] { Line(-1000001, 0, 1000000, 1); },
         box(0, 1, 639, 1, 12)},
        {"vertical from INT_MIN to INT_MAX", [] { Line(320, INT_MIN, 320, INT_MAX); },
         box(320, 0, 320, 479, 12)},
        {"diagonal between the extreme corners", [] { Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         where([](int x, int y) { return x == y; }, 12)},
        {"last column", [] { Line(639, 0, 639, 479); }, box(639, 0, 639, 479, 12)},
        {"line right of the screen", [] { Line(640, 10, 1000, 20); }, nothing},
        {"line above the screen", [] { Line(0, -1, 639, -1); }, nothing},
        {"line left of the screen", [] { Line(-1, -5, -300, 900); }, nothing},
        {"rectangle", [] { Rectangle(10, 20, 30, 40); },
         where(
             [](int x, int y) {
                 // The outline alone: points inside must stay 0, so a filled rectangle would fail.
                 return ((x == 10 || x == 30) && y >= 20 && y <= 40) ||
                        ((y == 20 || y == 40) && x >= 10 && x <= 30);
             },
             12)},
        {"rectangle partly off the screen", [] { Rectangle(-5, -5, 5, 5); },
         where([](int x, int y) { return (x == 5 && y <= 5) || (y == 5 && x <= 5); }, 12)},
        {"bar", [] { Bar(10, 20, 30, 25); }, box(10, 20, 30, 25, 3)},
        {"bar from its far corner", [] { Bar(30, 25, 10, 20); }, box(10, 20, 30, 25, 3)},
        {"bar off the top left", [] { Bar(-10, -10, 5, 5); }, box(0, 0, 5, 5, 3)},
        {"bar off the bottom right", [] { Bar(630, 470, 2000, 2000); }, box(630, 470, 639, 479, 3)},
        {"bar right of the screen", [] { Bar(640, 0, 700, 479); }, nothing},
        {"bar above the screen", [] { Bar(0, -20, 639, -1); }, nothing},
        {"pixels at the corners",
         [] {
             PutPixel(0, 0, 9);
             PutPixel(639, 479, 9);
         },
         only({{0, 0}, {639, 479}}, 9)},
        {"pixels off the screen",
         [] {
             // Pixels lie row by row, so without clipping (640, 0) would show up at (0, 1) and
             // (-1, 0) would fall before the array.
             PutPixel(640, 0, 9);
             PutPixel(-1, 0, 9);
             PutPixel(0, 480, 9);
             PutPixel(0, -1, 9);
         },
         nothing},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Blanks the screen with a bar of colour 0 before the shape. This relies on Bar covering
        // the full screen; a gap would leave pixels of the previous shape and fail the comparison.
        SetFillStyle(solidFill, 0);
        Bar(0, 0, screenWidth - 1, screenHeight - 1);
        // Lines use 12, bars 3 and single pixels 9, so a call that took the wrong current colour
        // is noticed.
        SetColor(12);               // lines
        SetFillStyle(solidFill, 3); // bars, which draw no outline
        shape.draw();
        EXPECT_TRUE(screenIs(shape.expected));
    }
}

// The glyph pixels of `text` at (left, top) in `ink`, the rest `paper`.
Expected textOn(int left, int top, std::string_view text, int ink, int paper) {
    // Copied into a string because the returned function outlives this call, and a view could then
    // refer to text that is gone.
    std::string bytes(text);
    return [=](int x, int y) {
        int dx = x - left;
        int row = y - top;
        // dx is tested for negative values before dividing: -3 / 8 is 0 in C++ and would pick the
        // first character for points left of the text.
        if (dx < 0 || row < 0 || row > 7 || dx / 8 >= static_cast<int>(bytes.size())) {
            return paper;
        }
        unsigned char glyphRow =
            fontGlyphs[static_cast<unsigned char>(bytes[static_cast<std::size_t>(dx / 8)])][row];
        return (glyphRow & (0x80 >> (dx % 8))) != 0 ? ink : paper;
    };
}

bool hasInkAndPaper(unsigned char byte) {
    int set = 0;
    for (unsigned char row : fontGlyphs[byte]) {
        set += __builtin_popcount(row);
    }
    // An 8x8 glyph has 64 pixels. A blank or full one would make the text test pass without
    // showing that ink and paper are told apart.
    return set > 0 && set < 64;
}

TEST_F(Graph, TextDrawsOnlyGlyphPixelsEightApart) {
    const char* zhe = "\x86"; // Ж in code page 866
    ASSERT_TRUE(hasInkAndPaper('A') && hasInkAndPaper('B') && hasInkAndPaper(0x86));
    struct Case {
        int x, y;
        std::string_view text;
    };
    // Besides plain text, the cases cut a glyph at the bottom right, where 4 columns and 4 rows
    // remain, and at the top left, where 3 columns and 2 rows are lost. The empty text must leave
    // the screen as it was.
    for (Case c : {Case{100, 50, "AB"}, Case{200, 100, zhe}, Case{636, 476, "A"}, Case{-3, -2, zhe},
                   Case{10, 10, ""}}) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        // The background is 1, not 0, so text that painted its cell background in colour 0 would
        // be caught.
        SetFillStyle(solidFill, 1);
        Bar(0, 0, screenWidth - 1, screenHeight - 1);
        SetColor(14);
        OutTextXY(c.x, c.y, c.text);
        EXPECT_TRUE(screenIs(textOn(c.x, c.y, c.text, 14, 1)));
    }
}

TEST_F(Graph, InitGraphClearsAndResetsColours) {
    // Sets colours other than 15 and leaves a picture, so the checks below fail if InitGraph skips
    // either the reset or the clearing.
    SetColor(3);
    SetFillStyle(solidFill, 4);
    Bar(0, 0, 100, 100);
    int driver = 0;
    int mode = 0;
    // Graphics are already on, so this call does not start the sink again but still clears the
    // surface.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), 0);
    EXPECT_TRUE(screenIs(nothing));
    // Drawn without setting colours first: the line shows the drawing colour and the bar the fill
    // colour, and both must be 15.
    Line(0, 0, 3, 0);
    Bar(0, 2, 1, 3);
    EXPECT_TRUE(screenIs(where(
        [](int x, int y) { return (y == 0 && x <= 3) || (y >= 2 && y <= 3 && x <= 1); }, 15)));
}

} // namespace
