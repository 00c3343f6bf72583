// Shared pieces of the organ-pictures end-to-end tests: running the program
// headless with scripted input, and its dialogue texts and keys.
#pragma once

#include "expected_screen.h"
#include "headless_run.h"

#include <memory>
#include <string>
#include <vector>

inline const std::string organPictures = ORGAN_PICTURES;

inline const std::string intro = "                 This operation may to give \n"
                                 " dayly, annual or 12-years pictures of reflectionary activity\n"
                                 "  of 12 main human organs unit with gravital superposition \n"
                                 "               of the interstella coordination  .\n"
                                 "\n";
inline const std::string yearPrompt = "Year  = ";
inline const std::string yearMessage =
    "  Thise is mistake! Please input correct number from 1900 to 2020.\n";

// Keys as a script sends them.
inline const std::string up = "\x1b[A";
inline const std::string down = "\x1b[B";
inline const std::string enter = "\n";
inline const std::string esc = "\x1b";

using PicturesRun = HeadlessRun;

inline std::unique_ptr<PicturesRun> runPictures(const std::string& input) {
    return runHeadless(organPictures, input);
}
