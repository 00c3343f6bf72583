// The command line's parse, in-process; the texts are checked end to end on the
// built programs.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Action = CommandLine::Action;

// Checks parseCommandLine() through tables of cases, and the wording of the folder messages by
// direct calls. The first test compares fields one by one for arguments that both programs treat
// alike; the second covers the options of a run, flattening each result into one line with
// summary() so that a case needs only one expected string. No test starts a program or touches a
// folder, so names such as "out" need not exist. Cases share no state, and their order carries no
// meaning.
TEST(CommandLine, Parse) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        bool wholeRun;
        std::string badArgument;
    };
    // What was read before the deciding argument stays set: --window then --help gives help with
    // wholeRun still true. What comes after it is not judged, so --help hides --bogus. In the last
    // row the bad argument is itself empty, and only the action tells it from a plain run.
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
    // Every case runs under both names, so only arguments that mean the same to both belong in
    // this table; --print-to has its cases in the next test.
    for (std::string_view program : {"birth-tables", "organ-pictures"}) {
        for (const Case& c : cases) {
            std::string shown(program);
            for (std::string_view a : c.arguments) {
                // The quotes keep an empty argument visible in a failure's trace, as ''.
                shown.append(" '").append(a).append("'");
            }
            SCOPED_TRACE(shown);
            CommandLine line = parseCommandLine(program, c.arguments);
            EXPECT_EQ(line.action, c.action);
            EXPECT_EQ(line.wholeRun, c.wholeRun);
            EXPECT_EQ(line.badArgument, c.badArgument);
            // No case above gives one of these options, so they must keep their defaults whatever
            // the action.
            EXPECT_FALSE(line.options.anyYear);
            EXPECT_FALSE(line.options.askAgain);
            EXPECT_FALSE(line.options.printToFolder);
        }
    }
}

// A parse in short: its action, then what it set ("run window any-year
// ask-again print-to:FOLDER", "bad:ARGUMENT", "no-folder", "help").
std::string summary(const CommandLine& line) {
    // Indexed by the action's number, so the words must stand in the order of the enumerators in
    // CommandLine::Action; a new enumerator needs its word at the same place.
    const char* actions[] = {"run", "help", "version", "bad:", "no-folder"};
    // The bad argument is appended for every action, so one left set by mistake on a run would
    // show up as a mismatch.
    std::string text = actions[static_cast<int>(line.action)] + line.badArgument;
    // The flags are listed in this fixed order, not the order given: --ask-again --window
    // --any-year becomes "run window any-year ask-again".
    for (auto [set, name] :
         {std::pair{line.wholeRun, "window"}, std::pair{line.options.anyYear, "any-year"},
          std::pair{line.options.askAgain, "ask-again"}}) {
        if (set) {
            text.append(" ").append(name);
        }
    }
    if (line.options.printToFolder) {
        text += " print-to:" + *line.options.printToFolder;
    }
    return text;
}

TEST(CommandLine, OptionsOfTheRun) {
    struct Case {
        const char* program;
        std::vector<std::string_view> arguments;
        std::string parsed;
    };
    // The folder is all that follows the first equals sign, so --print-to=a=b c gives "a=b c".
    // That the last folder counts holds only among good ones: an empty one ends the parse at once,
    // and a later --print-to=out does not mend it. Options read before a bad argument are kept,
    // hence "bad:--bogus print-to:out".
    const Case cases[] = {
        // Both programs: the flags, anywhere, each as often as given.
        {"organ-pictures", {"--any-year"}, "run any-year"},
        {"organ-pictures", {"--ask-again"}, "run ask-again"},
        {"organ-pictures",
         {"--ask-again", "--window", "--any-year", "--ask-again"},
         "run window any-year ask-again"},
        {"birth-tables", {"--any-year", "--ask-again"}, "run any-year ask-again"},
        {"birth-tables", {"--any-year", "--help"}, "help any-year"},
        {"birth-tables", {"--any-years"}, "bad:--any-years"},
        {"birth-tables", {"--ask-again=1"}, "bad:--ask-again=1"},
        // --print-to: one word or two; the last counts.
        {"birth-tables", {"--print-to=out"}, "run print-to:out"},
        {"birth-tables", {"--print-to", "out"}, "run print-to:out"},
        {"birth-tables", {"--print-to=a=b c"}, "run print-to:a=b c"},
        {"birth-tables",
         {"--print-to=first", "--window", "--print-to", "last"},
         "run window print-to:last"},
        // The next word is the folder, whatever it looks like.
        {"birth-tables", {"--print-to", "--window"}, "run print-to:--window"},
        {"birth-tables", {"--print-to", "--help"}, "run print-to:--help"},
        // No folder, or an empty one; and what comes first decides.
        {"birth-tables", {"--print-to"}, "no-folder"},
        {"birth-tables", {"--print-to="}, "no-folder"},
        {"birth-tables", {"--print-to", ""}, "no-folder"},
        {"birth-tables", {"--print-to=", "--print-to=out"}, "no-folder"},
        {"birth-tables", {"--print-to=", "--help"}, "no-folder"},
        {"birth-tables", {"--help", "--print-to="}, "help"},
        {"birth-tables", {"--print-to=out", "--bogus"}, "bad:--bogus print-to:out"},
        {"birth-tables", {"--print-too=out"}, "bad:--print-too=out"},
        {"birth-tables", {"--print-to-out"}, "bad:--print-to-out"},
        // organ-pictures prints nothing: there it is an unknown argument.
        {"organ-pictures", {"--print-to=out"}, "bad:--print-to=out"},
        {"organ-pictures", {"--print-to", "out"}, "bad:--print-to"},
        {"organ-pictures", {"--print-to"}, "bad:--print-to"},
    };
    for (const Case& c : cases) {
        std::string shown = c.program;
        for (std::string_view a : c.arguments) {
            shown.append(" '").append(a).append("'");
        }
        SCOPED_TRACE(shown);
        // One comparison covers the action and all the options, so an option set without being
        // asked for fails the case too.
        EXPECT_EQ(summary(parseCommandLine(c.program, c.arguments)), c.parsed);
    }
}

// Whole strings are compared, the final line end included: the program's start drops the last
// character of such a text before writing it as an error line, so it has to be there.
TEST(CommandLine, FolderTexts) {
    EXPECT_EQ(noFolderText("birth-tables"),
              "birth-tables: --print-to needs a folder, as in --print-to=FOLDER; see "
              "'birth-tables --help'\n");
    // The folder's name as printable text, its first 200 characters at most.
    EXPECT_EQ(unusableFolderText("birth-tables", "out\x1b]2;x\a", "Not a directory"),
              "birth-tables: --print-to: cannot save the tables in 'out?]2;x?': Not a "
              "directory\n");
    // With 201 characters the name is one over the limit, the shortest that gets cut: 200 remain,
    // and three dots inside the quotes mark the cut.
    EXPECT_EQ(unusableFolderText("birth-tables", std::string(201, 'd'), "Permission denied"),
              "birth-tables: --print-to: cannot save the tables in '" + std::string(200, 'd') +
                  "...': Permission denied\n");
}

} // namespace
