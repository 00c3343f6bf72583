// The whole run in the window (--window), headless: the year entry on the
// text screen, the same pictures as without the option, and the screen left
// at the end.
#include "pictures_test_support.h"
#include "text_screen_check.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<PicturesRun> runInWindow(const std::string& input) {
    return runHeadless(organPictures, input, {}, {"--window"});
}

} // namespace

TEST(WholeRunInTheWindow, YearEntryPicturesAndTheEnd) {
    // A wrong year first; then the wheel, a key, a second picture, Esc and the
    // line the exit waits for.
    const std::string input = "1899\n1990\nx" + enter + esc + "\n";
    auto run = runInWindow(input);
    ASSERT_FALSE(run->result.timedOut);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out, "");
    EXPECT_EQ(run->result.err, "");

    auto pictures = runPictures(input);
    ASSERT_EQ(pictures->files.size(), 6u);
    // Two year reads, the six pictures in their places, the end.
    ASSERT_EQ(run->files.size(), 9u);
    EXPECT_TRUE(textRowsAre(run->shot(1), rowsIn(transcriptRows(intro + yearPrompt))));
    EXPECT_TRUE(textRowsAre(run->shot(2), rowsIn(transcriptRows(intro + yearPrompt + "1899\n" +
                                                                yearMessage + yearPrompt))));
    for (std::size_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE("picture snapshot " + std::to_string(n));
        EXPECT_TRUE(run->shot(2 + n).pixels == pictures->shot(n).pixels);
    }
    // The line typed while the picture was shown is not on the text screen.
    EXPECT_TRUE(
        textRowsAre(run->shot(9), rowsIn(transcriptRows(intro + yearPrompt + "1899\n" +
                                                        yearMessage + yearPrompt + "1990\n"))));
}
