// The organ selection loop: the wheel cleared, one box on the legend, moved
// with Up and Down and wrapped at the ends.
#include "pictures_test_support.h"

#include <gtest/gtest.h>

namespace {

// The rows whose whole box frame is drawn.
std::vector<int> boxedRows(const Snapshot& s) {
    std::vector<int> rows;
    for (int row = 1; row <= 12; ++row) {
        const int top = 20 * row + 130, bottom = 20 * row + 147;
        bool whole = true;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 392; x <= 470; ++x) {
                bool frame = x <= 394 || x >= 468 || y <= top + 1 || y >= bottom - 1;
                if (frame && s.at(x, y) != 9) {
                    whole = false;
                }
            }
        }
        if (whole) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

TEST(Selection, BoxMovesAndWraps) {
    struct Case {
        const char* name;
        int year;
        int cycleStart;
        std::string keys;     // the first ends the wheel's wait; then one pass a key code
        std::size_t snapshot; // taken at the read after the last key code
        int row;
    };
    const std::string x = "x";
    const Case cases[] = {
        {"year's row", 1990, 1984, x + x, 3, 4},
        {"an arrow takes two passes", 1990, 1984, x + down, 3, 4},
        {"down", 1990, 1984, x + down, 4, 5},
        {"up", 1990, 1984, x + up, 4, 3},
        {"capital P and H", 1990, 1984, x + "PPH", 5, 5},
        {"lower-case p and h stay", 1990, 1984, x + "ph", 4, 4},
        {"an arrow ends the wheel's wait", 1990, 1984, down, 3, 5},
        {"down from row 12", 1902, 1900, x + down, 4, 1},
        {"up from row 1", 1904, 1900, x + up + up, 6, 12},
        {"GI's year, any key", 1903, 1900, x + x, 3, 1},
        {"GI's year, down", 1903, 1900, x + "P", 3, 1},
        {"GI's year, up", 1903, 1900, x + "H", 3, 12},
        {"GI's year, arrow ends the wait", 1903, 1900, up, 3, 12},
        {"GI's year, then down", 1903, 1900, x + x + down, 5, 2},
        // A terminal's keys are whole keys: 0 and a scan code, none of them Esc.
        {"PageDown moves nothing, the next Down moves on", 1990, 1984, x + down + "\x1b[6~" + down,
         8, 6},
        {"Home, End, PgUp, Ins, Del, F1, F5, F11 move nothing", 1990, 1984,
         x + "\x1b[1~\x1b[4~\x1b[5~\x1b[2~\x1b[3~\x1bOP\x1b[15~\x1b[23~", 18, 4},
        {"Shift+Down is Down", 1990, 1984, x + "\x1b[1;2B", 4, 5},
        {"Ctrl+Down and Alt+Up move nothing", 1990, 1984, x + "\x1b[1;5B\x1b[1;3A", 6, 4},
        {"F12 and keys it does not know give nothing", 1990, 1984,
         x + "\x1b[24~\x1b[1;5H\x1b[?1c" + down, 4, 5},
        {"a broken sequence is dropped up to the byte that broke it", 1990, 1984,
         x + "\x1b[1\x1b[B", 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runPictures(std::to_string(c.year) + "\n" + c.keys + esc);
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        ASSERT_GE(run->files.size(), c.snapshot);
        Snapshot s = run->shot(c.snapshot);
        EXPECT_EQ(boxedRows(s), std::vector<int>{c.row});
        EXPECT_EQ(countMismatches(s, selectionScreen(c.cycleStart, c.row)), 0);
    }
}

TEST(Selection, WheelClearedBeforeTheFirstPass) {
    auto run = runPictures("1990\nx" + esc);
    ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
    ASSERT_GE(run->files.size(), 2u);
    Snapshot s = run->shot(2);
    EXPECT_TRUE(boxedRows(s).empty());
    // The wheel area x 1..388, y 1..389 is empty; the panel and legend stay.
    ExpectedScreen e;
    drawPictureFrame(e);
    e.bar(1, 1, 388, 389, 0);
    drawLegend(e, 1984);
    EXPECT_EQ(countMismatches(s, e), 0);
}
