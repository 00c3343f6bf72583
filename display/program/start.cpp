#include "program/program.h"

#include "console/console.h"
#include "present/driver.h"
#include "printer/printer.h"
#include "program/command_line.h"
#include "program/platform.h"
#include "system/startup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads the program's command line and carries out --help, --version and an
// unknown argument (each ends the program); returns the options of a run.
CommandLine takeCommandLine(std::string_view program, int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::run:
        break;
    case CommandLine::Action::help:
        writeText(helpText(program));
        endProgram(0);
    case CommandLine::Action::version:
        writeText(versionText(program));
        endProgram(0);
    case CommandLine::Action::badArgument: {
        std::string message = badArgumentText(program, line.badArgument);
        message.pop_back(); // its line end
        errorLine(message);
        endProgram(2);
    }
    }
    return line;
}

} // namespace

void startProgram(std::string_view name, int argc, char** argv) {
    startSystem();
    const CommandLine line = takeCommandLine(name, argc, argv);
    startPresenting(name, line.wholeRun, installPlatform());
    handOverJobsAtInput();
}
