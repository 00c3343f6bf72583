// The second picture: the frame over the cleared left area, the percentage
// labels in the panel and the twelve petals around (245, 195).
#include "pictures_test_support.h"

#include <gtest/gtest.h>

namespace {

struct OrganCase {
    const char* name;
    int year;
    int cycleStart;
    int highlighted; // legend position, the year's organ
    LabelColours labels;
};

const OrganCase organCases[] = {
    {"GI", 1903, 1900, 0, {{15, 14, 6, 4, 12, 13}, {7, 2, 10, 11, 3, 5}}},
    {"P", 1902, 1900, 11, {{7, 15, 14, 6, 4, 12}, {2, 10, 11, 3, 5, 13}}},
    {"C", 1990, 1984, 3, {{4, 12, 13, 5, 3, 11}, {6, 14, 15, 7, 2, 10}}},
};

// Petal points of the highlighted organ's diagram that the pictures name: the
// tips (at the sweep's middle, twice the organ's weight from the centre) of
// organs 0 and 7 to 11, which nothing covers; those of organs 1 to 5 lie on the
// highlighted organ's petal, drawn there later.
void expectPetalPoints(const Snapshot& s, int highlighted) {
    struct Tip {
        int k, x, y;
    };
    const Tip tips[] = {{0, 45, 195},  {1, 83, 102},   {2, 170, 65},  {3, 245, 95},
                        {4, 270, 152}, {5, 257, 188},  {7, 257, 202}, {8, 270, 238},
                        {9, 245, 295}, {10, 170, 325}, {11, 83, 288}};
    for (const Tip& t : tips) {
        int organ = t.k == 0 || t.k >= 7 ? t.k : 0;
        EXPECT_EQ(s.at(t.x, t.y), legendColour[(highlighted + organ) % 12]) << "tip " << t.k;
    }
    // Organ 6 weighs 0: its petal is the centre alone, where organ 11 is drawn last.
    const int six = legendColour[(highlighted + 6) % 12];
    EXPECT_EQ(s.at(245, 195), legendColour[(highlighted + 11) % 12]);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 389; ++x) {
            ASSERT_NE(s.at(x, y), six) << "organ 6's colour at " << x << "," << y;
        }
    }
    // The reference circle, radius 166 around (195, 195).
    for (auto [x, y] : {std::pair{29, 195}, {195, 29}, {195, 361}, {312, 78}, {78, 312}}) {
        EXPECT_EQ(s.at(x, y), 8) << x << "," << y;
    }
}

} // namespace

TEST(SecondPicture, LabelsAndPetalsOfTheHighlightedOrgan) {
    for (const OrganCase& c : organCases) {
        SCOPED_TRACE(c.name);
        // Any key ends the wheel's wait; Enter on the year's row; Esc and a line.
        auto run = runPictures(std::to_string(c.year) + "\n" + "x" + enter + esc + "\n");
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        // 1 wheel, 2 first pass, 3 the picture's discard of the line, 4 after
        // the picture, 5 the exit's discard, 6 closing.
        ASSERT_EQ(run->files.size(), 6u);
        const int row = c.highlighted + 1;
        EXPECT_EQ(countMismatches(run->shot(3), selectionScreen(c.cycleStart, row)), 0)
            << "nothing changes before the discard returns";
        Snapshot s = run->shot(4);
        ExpectedScreen e = selectionScreen(c.cycleStart, row);
        drawSecondPicture(e, c.highlighted, c.labels);
        EXPECT_EQ(countMismatches(s, e), 0);
        expectPetalPoints(s, c.highlighted);
    }
}

TEST(SecondPicture, SecondRequestLeavesNoTraceOfTheFirst) {
    // GI's year: GI's diagram; Up to P, Enter, a line for the discard; Esc and a line.
    auto run = runPictures("1903\nx" + enter + up + enter + "\n" + esc + "\n");
    ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
    // 4 after GI's picture, 5 and 6 the passes of Up, 7 the discard, 8 after P's
    // picture, 9 the exit's discard, 10 closing.
    ASSERT_EQ(run->files.size(), 10u);
    ExpectedScreen gi = selectionScreen(1900, 12);
    drawSecondPicture(gi, 0, organCases[0].labels);
    EXPECT_EQ(countMismatches(run->shot(7), gi), 0) << "GI's diagram stays while the box moves";
    ExpectedScreen p = selectionScreen(1900, 12);
    drawSecondPicture(p, 11, organCases[1].labels);
    Snapshot s = run->shot(8);
    EXPECT_EQ(countMismatches(s, p), 0);
    expectPetalPoints(s, 11);
}
