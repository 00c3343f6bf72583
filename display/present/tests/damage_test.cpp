// Damage tracking: which tiles of the surface a presenter draws again.
#include "present/damage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <vector>

// GoogleTest finds this by the argument's type, so it stands in the global namespace with
// ScreenRect and not in the unnamed one below.
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

std::vector<ScreenRect> parts(const Damage& damage, const Surface& surface,
                              const ScreenRect& changed, std::vector<ScreenRect> alsoDraw = {},
                              bool whole = false) {
    // partsToDraw fills an array of fixed size and returns how many entries count; the rest are
    // cut off here, so that a test can compare with an exact list.
    std::array<ScreenRect, Damage::maxParts> found;
    const int count = damage.partsToDraw(surface, changed, alsoDraw, whole, found);
    return {found.begin(), found.begin() + count};
}

// A damage tracker that has shown `surface` whole.
Damage shownWhole(const Surface& surface) {
    Damage damage;
    const std::vector<ScreenRect> all = {wholeScreen};
    damage.markShown(surface, all);
    return damage;
}

// With nothing changed, a fresh tracker still asks for the whole screen, and so does one that is
// up to date when the last argument is true; without it the same tracker asks for nothing.
TEST(Damage, NothingShownYetOrAWholeDrawingAskedForIsTheWholeScreen) {
    Surface surface;
    const Damage fresh;
    EXPECT_EQ(parts(fresh, surface, {}), std::vector<ScreenRect>{wholeScreen});
    const Damage shown = shownWhole(surface);
    EXPECT_EQ(parts(shown, surface, {}, {}, true), std::vector<ScreenRect>{wholeScreen});
    EXPECT_EQ(parts(shown, surface, {}), std::vector<ScreenRect>{}) << "nothing changed";
}

TEST(Damage, RunsOfDifferingTilesAlongEachTileRow) {
    struct Case {
        const char* name;
        std::function<void(Surface&)> draw;
        std::vector<ScreenRect> expected;
    };
    // The expected parts are whole tiles, 32 pixels wide and 16 high, with inclusive edges. The
    // last pixel (639, 479) is in column 639 / 32 = 19 and row 479 / 16 = 29, so its tile starts
    // at (608, 464).
    const Case cases[] = {
        {"one pixel", [](Surface& s) { putPixel(s, 5, 5, 4); }, {{0, 0, 31, 15}}},
        {"the last pixel", [](Surface& s) { putPixel(s, 639, 479, 4); }, {{608, 464, 639, 479}}},
        {"a line across two tiles",
         [](Surface& s) { drawLine(s, 20, 3, 40, 3, 2); },
         {{0, 0, 63, 15}}},
        {"tiles apart on one row",
         [](Surface& s) {
             // x 1 is in column 0 and x 100 in column 3; the unchanged columns 1 and 2 split the
             // run into two parts.
             putPixel(s, 1, 1, 2);
             putPixel(s, 100, 1, 2);
         },
         {{0, 0, 31, 15}, {96, 0, 127, 15}}},
        {"two tile rows",
         [](Surface& s) { drawLine(s, 40, 10, 40, 20, 2); },
         {{32, 0, 63, 15}, {32, 16, 63, 31}}},
        {"drawn over with the same colours",
         [](Surface& s) {
             // The pixel ends at 0, as it was when shown: what counts is the difference from the
             // picture shown, not that something was drawn.
             putPixel(s, 5, 5, 1);
             putPixel(s, 5, 5, 0);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface;
        const Damage damage = shownWhole(surface);
        // Changes noted before the drawing are taken away, so the next call gives those of c.draw
        // alone.
        surface.takeChanged();
        c.draw(surface);
        EXPECT_EQ(parts(damage, surface, surface.takeChanged()), c.expected);
    }
}

TEST(Damage, TilesDrawnAreShownAfterwards) {
    Surface surface;
    Damage damage = shownWhole(surface);
    // The bar ends at x 70, in column 70 / 32 = 2, so the run reaches that tile's right edge, 95.
    fillBar(surface, 0, 0, 70, 5, 3);
    const ScreenRect changed = surface.takeChanged();
    const std::vector<ScreenRect> drawn = parts(damage, surface, changed);
    EXPECT_EQ(drawn, (std::vector<ScreenRect>{{0, 0, 95, 15}}));
    damage.markShown(surface, drawn);
    EXPECT_EQ(parts(damage, surface, changed), std::vector<ScreenRect>{})
        << "the same change again shows nothing new";
}

TEST(Damage, ACursorsPlacesAreDrawnWhetherOrNotTheirPixelsChanged) {
    Surface surface;
    const Damage damage = shownWhole(surface);
    // Each place widens to its full tile: rows 14 to 15 lie in tile row 0 and rows 30 to 31 in
    // tile row 1, hence two parts though no pixel differs.
    const std::vector<ScreenRect> cursor = {{8, 14, 15, 15}, {16, 30, 23, 31}};
    EXPECT_EQ(parts(damage, surface, {}, cursor),
              (std::vector<ScreenRect>{{0, 0, 31, 15}, {0, 16, 31, 31}}));
}

} // namespace
