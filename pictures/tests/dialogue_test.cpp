// The console dialogue: introduction, year prompt, rejected years, and the
// ends of a run before the pictures.
#include "pictures_test_support.h"

#include <gtest/gtest.h>

TEST(Dialogue, RejectedYearsAskAgain) {
    struct Case {
        const char* name;
        std::string answers;
        std::string transcript;
        int handX, handY; // the accepted year's hand end
    };
    const Case cases[] = {
        {"range ends", "1899\n2021\n1899\n1900\n",
         intro + yearPrompt + yearMessage + yearPrompt + yearMessage + yearPrompt + yearMessage +
             yearPrompt,
         195, 365},
        {"last year", "2020\n", intro + yearPrompt, 195, 365},
        // the second number is taken by the repeated prompt from the same line
        {"two on one line", "1850 1990\n", intro + yearPrompt + yearMessage + yearPrompt, 195, 25},
        // 16-bit answers: 1900 + 65536 and 1906 - 65536
        {"low 16 bits", "67436\n", intro + yearPrompt, 195, 365},
        {"negative wrap", "-63630\n", intro + yearPrompt, 195, 25},
        {"wrapped out of range", "67435\n1906\n", intro + yearPrompt + yearMessage + yearPrompt,
         195, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any key ends the wheel's wait, Esc ends the run.
        auto run = runPictures(c.answers + "x" + esc);
        EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
        EXPECT_EQ(run->result.out, c.transcript);
        EXPECT_EQ(run->result.err, "");
        ASSERT_GE(run->files.size(), 1u);
        EXPECT_EQ(run->shot(1).at(c.handX, c.handY), 9) << "the hand of the accepted year";
    }
}

TEST(Dialogue, RunEndsWithoutPictures) {
    struct Case {
        const char* name;
        std::string input;
        std::string transcript;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {"no answer", "", intro + yearPrompt, 100, "Runtime error 100\n"},
        {"no answer after a rejected one", "2021\n", intro + yearPrompt + yearMessage + yearPrompt,
         100, "Runtime error 100\n"},
        {"not a number", "19x0\n", intro + yearPrompt, 106, "Runtime error 106\n"},
        // The report quotes the answer as printable text: a terminal reading
        // standard error sets no title from it and rings no bell.
        {"an escape sequence and a bell before the year", "\033]2;pwned\a1990\n",
         intro + yearPrompt, 106, "Runtime error 106\nnot a number: \"?]2;pwned?1990\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runPictures(c.input);
        EXPECT_EQ(run->result.exitCode, c.exitCode);
        EXPECT_EQ(run->result.out, c.transcript);
        EXPECT_EQ(run->result.err.substr(0, c.err.size()), c.err);
        EXPECT_TRUE(run->files.empty()) << "no graphics before a year is accepted";
    }
}

TEST(Dialogue, NoDisplayEndsWithExitCodeOne) {
    RunResult r = runProgram({organPictures}, "1990\nx" + esc, withoutDisplay());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, intro + yearPrompt);
    // One line says why, and how to have the pictures all the same.
    EXPECT_EQ(r.err, "organ-pictures: no window for the pictures: no display (neither DISPLAY "
                     "nor WAYLAND_DISPLAY is set); to have them as PNG files without a "
                     "display, set ORGANCLOCK_SNAPSHOTS to a folder\n");
}
