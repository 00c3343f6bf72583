#include "program/program.h"

#include "console/console.h"
#include "present/driver.h"
#include "printer/printer.h"
#include "program/command_line.h"
#include "program/platform.h"
#include "system/startup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void endWithErrorLine(std::string message) {
    message.pop_back(); // its line end
    errorLine(message);
    endProgram(2);
}

// Why the folder cannot take new files, or nothing where it can: it must be
// a folder (a link to one will do) that this user may create files in.
std::optional<std::string> unusableFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return std::strerror(ENOTDIR);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

// Reads the program's command line and carries out --help, --version, an
// unknown argument and a --print-to without a writable folder (each ends the
// program); returns the options of a run.
CommandLine takeCommandLine(std::string_view program, int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    CommandLine line = parseCommandLine(program, arguments);
    switch (line.action) {
    case CommandLine::Action::run:
        break;
    case CommandLine::Action::help:
        writeText(helpText(program));
        endProgram(0);
    case CommandLine::Action::version:
        writeText(versionText(program));
        endProgram(0);
    case CommandLine::Action::badArgument:
        endWithErrorLine(badArgumentText(program, line.badArgument));
    case CommandLine::Action::noFolder:
        endWithErrorLine(noFolderText(program));
    }
    if (const std::optional<std::string>& folder = line.options.printToFolder) {
        if (const std::optional<std::string> reason = unusableFolder(*folder)) {
            endWithErrorLine(unusableFolderText(program, *folder, *reason));
        }
    }
    return line;
}

} // namespace

ProgramOptions startProgram(std::string_view name, int argc, char** argv) {
    startSystem();
    const CommandLine line = takeCommandLine(name, argc, argv);
    startPresenting(name, line.wholeRun, installPlatform(name, line.options));
    handOverJobsAtInput();
    return line.options;
}
