// The options of a run: --any-year (the year question takes 1900 to 9999)
// and --ask-again (a malformed year is asked again), headless, in the
// terminal mode and in the window; and runs answered well, with and without
// them, the same byte for byte.
#include "pictures_test_support.h"
#include "text_screen_check.h"

#include <gtest/gtest.h>

namespace {

const std::string anyYearMessage =
    "  Thise is mistake! Please input correct number from 1900 to 9999.\n";

std::unique_ptr<PicturesRun> runWith(const std::vector<std::string>& arguments,
                                     const std::string& input) {
    return runHeadless(organPictures, input, {}, arguments);
}

} // namespace

TEST(AnyYear, YearsUpTo9999AndTheirWheels) {
    // Worked out from the rules by hand: the year's place in the cycle
    // w = (year - 1900) mod 12, the wheel index w + 9 below 4 and w - 3 from
    // 4 on, the cycle's first year 1900 + 12 ((year - 1900) div 12).
    struct Case {
        const char* name;
        std::string answers;
        std::string transcript;
        int wheelIndex, cycleStart;
    };
    const Case cases[] = {
        // 2026: w = 6 (C), wheel index 3, the cycle of 2020.
        {"this year", "2026\n", intro + yearPrompt, 3, 2020},
        {"just past the usual range", "2021\n", intro + yearPrompt, 10, 2020},
        {"the usual range's years as before", "1990\n", intro + yearPrompt, 3, 1984},
        // 9999: w = 11 (TR), wheel index 8, the cycle of 9988.
        {"the last year", "9999\n", intro + yearPrompt, 8, 9988},
        {"beyond both ends", "10000\n1899\n9999\n",
         intro + yearPrompt + anyYearMessage + yearPrompt + anyYearMessage + yearPrompt, 8, 9988},
        // 65536 + 2026 keeps its low 16 bits, as any answer does.
        {"wrapped to 16 bits", "67562\n", intro + yearPrompt, 3, 2020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runWith({"--any-year"}, c.answers + "x" + esc);
        EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
        EXPECT_EQ(run->result.out, c.transcript);
        EXPECT_EQ(run->result.err, "");
        ASSERT_GE(run->files.size(), 1u);
        EXPECT_EQ(countMismatches(run->shot(1), firstPicture(c.cycleStart, c.wheelIndex)), 0);
    }
}

TEST(AnyYear, TheLegendYearsOfTheCycle) {
    // GI first: VB 2020 ... TR 2031 for 2026; VB 9988 ... TR 9999 for 9999,
    // four digits each.
    struct Case {
        int year;
        int rowYears[12];
    };
    const Case cases[] = {
        {2026, {2023, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2031, 2020, 2021, 2022}},
        {9999, {9991, 9992, 9993, 9994, 9995, 9996, 9997, 9998, 9999, 9988, 9989, 9990}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        auto run = runWith({"--any-year"}, std::to_string(c.year) + "\nx" + esc);
        ASSERT_EQ(run->result.exitCode, 0) << run->result.err;
        ExpectedScreen e;
        for (int k = 0; k < 12; ++k) {
            e.text(395, 155 + 20 * k, legendLabels[k], legendColour[k]);
            e.text(602, 155 + 20 * k, std::to_string(c.rowYears[k]), legendColour[k]);
        }
        EXPECT_EQ(countMismatches(run->shot(1), e, 389, 150, 639, 389), 0);
    }
}

TEST(AnyYear, WithoutItTheRangeEndsIn2020) {
    auto run = runPictures("2026\n9999\n2020\nx" + esc);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out,
              intro + yearPrompt + yearMessage + yearPrompt + yearMessage + yearPrompt);
}

TEST(AskAgain, AMalformedYearIsAskedAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string answers;
        std::string transcript;
        int exitCode;
    };
    const std::vector<std::string> askAgain = {"--ask-again"};
    const std::string wheel = "x" + esc; // any key, then Esc
    const Case cases[] = {
        {"letters", askAgain, "abc\n1990\n" + wheel, intro + yearPrompt + yearMessage + yearPrompt,
         0},
        {"a letter in the year", askAgain, "19x0\n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt, 0},
        {"a point", askAgain, "1990.0\n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt, 0},
        {"beyond 32 bits", askAgain, "2147483648\n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt, 0},
        // The rest of the malformed answer's line goes with it: 1850 and
        // 2000 are never read.
        {"the rest of its line is dropped", askAgain, "abc 1850 2000\n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt, 0},
        // A well-formed year out of range typed ahead is still taken.
        {"after a year out of range", askAgain, "1850 x 2000\n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt + yearMessage + yearPrompt, 0},
        {"empty lines still wait", askAgain, "\n\nx\n\n \n1990\n" + wheel,
         intro + yearPrompt + yearMessage + yearPrompt, 0},
        {"with the wider range",
         {"--ask-again", "--any-year"},
         "x\n10000\n1990\n" + wheel,
         intro + yearPrompt + anyYearMessage + yearPrompt + anyYearMessage + yearPrompt,
         0},
        // The end of input still ends the run.
        {"then the end of input", askAgain, "abc\n", intro + yearPrompt + yearMessage + yearPrompt,
         100},
        {"without the option", {}, "abc\n1990\n" + wheel, intro + yearPrompt, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runWith(c.arguments, c.answers);
        EXPECT_EQ(run->result.exitCode, c.exitCode) << run->result.err;
        EXPECT_EQ(run->result.out, c.transcript);
        if (c.exitCode == 0) {
            EXPECT_EQ(run->result.err, "");
            ASSERT_GE(run->files.size(), 1u);
            EXPECT_EQ(countMismatches(run->shot(1), firstPicture(1984, 3)), 0) << "1990's wheel";
        } else {
            EXPECT_EQ(run->result.err.substr(0, 18),
                      "Runtime error " + std::to_string(c.exitCode) + "\n");
            EXPECT_TRUE(run->files.empty());
        }
    }
}

TEST(Options, AWellAnsweredRunIsTheSameWithThem) {
    // The transcript and every snapshot byte for byte, in the terminal mode
    // and in the window: the README's run with each option; and, with
    // --ask-again, one with a year out of range (whose message --any-year
    // changes), a second picture and the exit's line.
    const std::vector<std::string> askAgain = {"--ask-again"}, anyYear = {"--any-year"},
                                   both = {"--ask-again", "--any-year"};
    const struct {
        std::string input;
        std::vector<std::vector<std::string>> optionSets;
    } runs[] = {
        {"1990\nx" + esc, {askAgain, anyYear, both}},
        {"1899\n2011\nx" + down + enter + esc + "\n", {askAgain}},
    };
    for (const auto& r : runs) {
        for (bool window : {false, true}) {
            const std::vector<std::string> base =
                window ? std::vector<std::string>{"--window"} : std::vector<std::string>{};
            auto plain = runWith(base, r.input);
            ASSERT_EQ(plain->result.exitCode, 0) << plain->result.err;
            ASSERT_GE(plain->files.size(), 2u);
            for (std::vector<std::string> options : r.optionSets) {
                options.insert(options.begin(), base.begin(), base.end());
                std::string shown;
                for (const std::string& o : options) {
                    shown += o + " ";
                }
                SCOPED_TRACE(shown + "on " + r.input.substr(0, 9));
                auto run = runWith(options, r.input);
                EXPECT_EQ(run->result.exitCode, 0);
                EXPECT_EQ(run->result.out, plain->result.out);
                EXPECT_EQ(run->result.err, plain->result.err);
                ASSERT_EQ(run->files, plain->files);
                for (const std::string& file : run->files) {
                    EXPECT_TRUE(readFile(run->snapshots.path + "/" + file) ==
                                readFile(plain->snapshots.path + "/" + file))
                        << file << " differs";
                }
            }
        }
    }
}

TEST(Options, InTheWindow) {
    // The answers echoed on the text screen, the messages with the wider
    // range, and 2026's wheel.
    auto run = runWith({"--window", "--any-year", "--ask-again"}, "20x6\n10000\n2026\nx" + esc);
    ASSERT_FALSE(run->result.timedOut);
    EXPECT_EQ(run->result.exitCode, 0) << run->result.err;
    EXPECT_EQ(run->result.out, "");
    EXPECT_EQ(run->result.err, "");
    // Three year reads, two key reads, the exit's discard, CloseGraph, the end.
    ASSERT_EQ(run->files.size(), 8u);
    EXPECT_TRUE(textRowsAre(run->shot(2), rowsIn(transcriptRows(intro + yearPrompt + "20x6\n" +
                                                                anyYearMessage + yearPrompt))));
    EXPECT_TRUE(
        textRowsAre(run->shot(3),
                    rowsIn(transcriptRows(intro + yearPrompt + "20x6\n" + anyYearMessage +
                                          yearPrompt + "10000\n" + anyYearMessage + yearPrompt))));
    EXPECT_EQ(countMismatches(run->shot(4), firstPicture(2020, 3)), 0);
}
