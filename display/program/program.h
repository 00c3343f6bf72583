// The start of a program, and what its screen says while it waits for keys.
//
// A program runs in one of two ways. Without options, the dialogue is on the
// terminal (or standard input and output) and each chart opens a window of
// its own. With --window the whole run is in one window: the text screen for
// the dialogue, the graphics screen for the charts, all input from the window.
// With ORGANCLOCK_SNAPSHOTS naming a folder no window is opened in either way:
// the screen is written there as numbered PNG pictures, and with --window the
// keys come from standard input.
#pragma once

#include "present/key_hint.h" // setKeyHint, setPictureWords, setHighlightWords

#include <optional>
#include <string>
#include <string_view>

// What the command line asks of the program's dialogue and tables. Each
// changes nothing unless given.
struct ProgramOptions {
    // --any-year: every year question takes 1900 to 9999, not 1900 to 2020.
    bool anyYear = false;
    // --ask-again: an answer that is not a well-formed number is taken as
    // one out of range (its question's message, the question again), not as
    // the end of the run; the time of birth may also be typed H:MM or H,MM.
    bool askAgain = false;
    // --print-to=FOLDER (birth-tables only): a folder that was writable at
    // the start, where the printed tables are saved as files.
    std::optional<std::string> printToFolder;
};

// The organ's name for its code ("GI": "large intestine"), as the help gives
// it, for a screen reader (the pictures and tables name the organs by their
// codes alone); the code itself for one that is no organ's.
std::string_view organName(std::string_view code);

// Call first: the program's name (window title, saved pictures) and its
// command line (program/command_line.h: --help, --version, an unknown
// argument and a --print-to without a writable folder end the program at
// once). Where --window is given and no window can be opened, the program
// ends at once with exit code 1 and a line saying why. Returns the options
// the program itself carries out.
ProgramOptions startProgram(std::string_view name, int argc, char** argv);
