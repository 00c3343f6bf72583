// The programs' command line: its options, the help and version texts, and
// the line that names an unknown argument.
//
// Options are read only when given: without arguments a program runs as it
// always has. --help (-h) and --version write their text on standard output
// and end with exit code 0; any other argument but --window ends the program
// with exit code 2 and one line on standard error naming it. The first of
// --help, --version and an unknown argument decides; --window may stand
// anywhere.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandLine {
    enum class Action { run, help, version, badArgument };
    Action action = Action::run;
    bool wholeRun = false;   // --window
    std::string badArgument; // the argument that made Action::badArgument
};

// The arguments after the program's name.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The texts, each ending with a line end; help lines are at most 79 columns.
std::string helpText(std::string_view program);
std::string versionText(std::string_view program);
std::string badArgumentText(std::string_view program, std::string_view argument);
