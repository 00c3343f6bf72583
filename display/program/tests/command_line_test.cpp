// The command line's parse, in-process; the texts are checked end to end on the
// built programs.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, Parse) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        bool wholeRun;
        std::string badArgument;
    };
    const Case cases[] = {
        {{}, Action::run, false, ""},
        {{"--window"}, Action::run, true, ""},
        {{"--window", "--window"}, Action::run, true, ""},
        {{"--help"}, Action::help, false, ""},
        {{"-h"}, Action::help, false, ""},
        {{"--version"}, Action::version, false, ""},
        {{"--window", "--help"}, Action::help, true, ""},
        // The first of help, version and an unknown argument decides.
        {{"--help", "--bogus"}, Action::help, false, ""},
        {{"--version", "--help"}, Action::version, false, ""},
        {{"--bogus", "--help"}, Action::badArgument, false, "--bogus"},
        // Only the exact spellings count.
        {{"--windows"}, Action::badArgument, false, "--windows"},
        {{"--help=x"}, Action::badArgument, false, "--help=x"},
        {{"-help"}, Action::badArgument, false, "-help"},
        {{"--"}, Action::badArgument, false, "--"},
        {{"1950"}, Action::badArgument, false, "1950"},
        {{""}, Action::badArgument, false, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (std::string_view a : c.arguments) {
            shown.append("'").append(a).append("' ");
        }
        SCOPED_TRACE(shown);
        CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.wholeRun, c.wholeRun);
        EXPECT_EQ(line.badArgument, c.badArgument);
    }
}

} // namespace
