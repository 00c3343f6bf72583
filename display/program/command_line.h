// The programs' command line: its options, the help and version texts, and
// the line that names an unknown argument.
//
// Options are read only when given: without arguments a program runs as it
// always has. --help (-h) and --version write their text on standard output
// and end with exit code 0; any other argument but the options of a run ends
// the program with exit code 2 and one line on standard error naming it. The
// options of a run are --window, --any-year and --ask-again, which may stand
// anywhere, and for birth-tables --print-to=FOLDER (or --print-to FOLDER, two
// words), of which the last counts; one without a folder, or with an empty
// one, is a bad argument. The first of --help, --version and a bad argument
// decides.
#pragma once

#include "program/program.h" // ProgramOptions

#include <span>
#include <string>
#include <string_view>

struct CommandLine {
    // noFolder: a --print-to without a folder, or with an empty one.
    enum class Action { run, help, version, badArgument, noFolder };
    Action action = Action::run;
    bool wholeRun = false;   // --window
    ProgramOptions options;  // the program's own options
    std::string badArgument; // the argument that made Action::badArgument
};

// The arguments after the program's name, for the program so named (whose
// options differ: only birth-tables prints).
CommandLine parseCommandLine(std::string_view program, std::span<const std::string_view> arguments);

// The texts, each ending with a line end; help lines are at most 79 columns.
std::string helpText(std::string_view program);
std::string versionText(std::string_view program);
std::string badArgumentText(std::string_view program, std::string_view argument);
std::string noFolderText(std::string_view program);
// A --print-to folder that cannot take the tables, and the system's reason.
std::string unusableFolderText(std::string_view program, std::string_view folder,
                               std::string_view reason);
