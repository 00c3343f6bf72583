// Shared pieces of the organ-pictures end-to-end tests: running the program
// headless with scripted input, and its dialogue texts and keys.
#pragma once

#include "expected_screen.h"
#include "run_program.h"
#include "snapshot.h"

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

// One headless run: its transcript and the screen at every input read.
struct PicturesRun {
    TempDir snapshots;
    RunResult result;
    std::vector<std::string> files;
    // Snapshot n, counted from 1 as the program numbers them.
    Snapshot shot(std::size_t n) const {
        return readSnapshot(snapshots.path + "/" + files.at(n - 1));
    }
};

inline std::unique_ptr<PicturesRun> runPictures(const std::string& input) {
    auto run = std::make_unique<PicturesRun>();
    RunOptions options;
    options.env["ORGANCLOCK_SNAPSHOTS"] = run->snapshots.path;
    run->result = runProgram({organPictures}, input, options);
    run->files = listDir(run->snapshots.path);
    return run;
}
