// The exit sequence on Esc, and the ends of input while the pictures wait.
#include "pictures_test_support.h"

#include <gtest/gtest.h>

namespace {

// The second picture of a 1990 run for the year's own organ, C (row 4).
ExpectedScreen secondPictureOf1990() {
    ExpectedScreen e = selectionScreen(1984, 4);
    drawSecondPicture(e, 3, {{4, 12, 13, 5, 3, 11}, {6, 14, 15, 7, 2, 10}});
    return e;
}

} // namespace

TEST(Exit, EscBeforeAnySecondPictureEndsAtOnce) {
    // The line end of the year answer is still pending and satisfies the
    // exit's discard: nothing follows the Esc.
    auto run = runPictures("1990\nx" + esc);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out, intro + yearPrompt);
    EXPECT_EQ(run->result.err, "");
    // The wheel, the first pass, the discard, closing.
    ASSERT_EQ(run->files.size(), 4u);
    // The Esc pass redrew the box before the exit.
    EXPECT_EQ(countMismatches(run->shot(3), selectionScreen(1984, 4)), 0);
    EXPECT_EQ(countMismatches(run->shot(4), selectionScreen(1984, 4)), 0);
}

TEST(Exit, EscEndingTheWheelsWaitDoesNotEnd) {
    auto once = runPictures("1990\n" + esc);
    EXPECT_EQ(once->result.exitCode, 100);
    auto twice = runPictures("1990\n" + esc + esc);
    EXPECT_EQ(twice->result.exitCode, 0) << twice->result.err;
}

TEST(Exit, AfterASecondPictureWaitsForALine) {
    struct Case {
        const char* name;
        std::string afterEsc;
        int exitCode;
    };
    const Case cases[] = {
        {"Enter", "\n", 0},
        {"a typed line", "abc\n", 0},
        {"nothing", "", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runPictures("1990\nx" + enter + esc + c.afterEsc);
        EXPECT_EQ(run->result.exitCode, c.exitCode);
        EXPECT_EQ(run->result.out, intro + yearPrompt);
        EXPECT_EQ(run->result.err.substr(0, 17), c.exitCode == 0 ? "" : "Runtime error 100");
        // 4 after the picture, 5 the exit's discard with the picture still shown.
        ASSERT_GE(run->files.size(), 5u);
        EXPECT_EQ(countMismatches(run->shot(5), secondPictureOf1990()), 0);
    }
}

TEST(Exit, SecondRequestWaitsForALine) {
    // After one second picture the next Enter's discard needs a line of its
    // own, and the picture stays until it comes.
    auto run = runPictures("1990\nx" + enter + enter);
    EXPECT_EQ(run->result.exitCode, 100);
    EXPECT_EQ(run->result.err.substr(0, 17), "Runtime error 100");
    ASSERT_EQ(run->files.size(), 5u);
    EXPECT_EQ(countMismatches(run->shot(5), secondPictureOf1990()), 0);
}

TEST(Exit, EndOfInputWhileWaitingForAKey) {
    for (const std::string& keys : {std::string(), std::string("x"), "x" + down}) {
        SCOPED_TRACE(keys);
        auto run = runPictures("1990\n" + keys);
        EXPECT_EQ(run->result.exitCode, 100);
        EXPECT_EQ(run->result.err.substr(0, 17), "Runtime error 100");
    }
}

TEST(Exit, StandardInputThatCannotBeRead) {
    // organ-pictures < /: the end of input, and why.
    RunOptions fromAFolder;
    fromAFolder.stdinFile = "/";
    auto run = runHeadless(organPictures, "", fromAFolder);
    EXPECT_EQ(run->result.exitCode, 100);
    EXPECT_EQ(run->result.out, intro + yearPrompt);
    EXPECT_EQ(run->result.err,
              "Runtime error 100\nstandard input cannot be read: Is a directory\n");
}
