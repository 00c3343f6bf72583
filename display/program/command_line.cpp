// The command line of both programs and their help and version texts. The
// exit codes and the version come from the build (project_facts.h), made from
// the same table as the man pages' and the README's. Pure.
#include "program/command_line.h"

#include "program/private/shown_help.h"
#include "text/utf8.h"

#include <algorithm>
#include <project_facts.h>
#include <vector>

namespace {

// The last column a line may reach: a word that would end in column 80 goes to the next line. A
// single word wider than this is not split and stands too long on a line of its own.
constexpr std::size_t helpWidth = 79;

using Term = HelpTerm;

// The columns a text takes on a terminal: one a character (the panel's words
// are Cyrillic).
std::size_t columns(std::string_view text) {
    // Counts the bytes that begin a character, so "Иван", 8 bytes in UTF-8, takes 4 columns.
    // Padding by size() instead would pull the text after Cyrillic words out of line.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !isUtf8Continuation(static_cast<unsigned char>(c));
    }));
}

// Holds only views of constant text, nothing owned. `prints` decides three things together:
// whether the parser knows --print-to, whether the usage line shows it, and whether the print
// queue variables are listed.
struct ProgramAbout {
    std::string_view name;
    std::string_view description;
    std::span<const Term> keys; // on its pictures
    bool prints = false;
};

constexpr std::string_view organClock =
    "The organ clock: twelve organs, each peaking at a two-hour slot of the day, a date of "
    "the year and a year of a twelve-year cycle.";

constexpr std::string_view ways =
    "Without options the dialogue is on the terminal and each picture in a window of its "
    "own. When standard input is not a terminal, answers and keys are read from it, so a "
    "whole run can be scripted; with ORGANCLOCK_SNAPSHOTS no window is opened.";

constexpr Term birthKeys[] = {
    {"any key", "clears the plot"},
    {"Left, Right", "move the highlight along the organ labels"},
    {"Enter", "adds the highlighted organ's curve"},
    {"Esc", "ends the choosing; one more key (year chart) or a line ended with Enter "
            "(24-hour chart) closes the chart"},
};

constexpr Term picturesKeys[] = {
    {"any key", "clears the wheel"},
    {"Up, Down", "move the highlight through the legend"},
    {"Enter", "draws the second picture for the highlighted organ"},
    {"Esc", "ends the program (after a second picture, once a line is ended with Enter)"},
};

// The order matters: the first entry is also what about() gives for a name that is not in the
// table.
constexpr ProgramAbout programs[] = {
    {"birth-tables",
     "Asks for a person's birth data and a year, draws a year chart of twelve activity "
     "curves, writes a nineteen-day percentage table to the terminal and optionally the "
     "printer, draws a 24-hour chart and writes a 24-hour table.",
     birthKeys, true},
    {"organ-pictures",
     "Asks for a year and draws the organ wheel, the legend of peak dates and cycle years "
     "and, for an organ picked with the arrow keys, a polar diagram of every organ's "
     "activity relative to it.",
     picturesKeys, false},
};

// An option and the programs that take it.
struct Option {
    // helpText lists a row where this is `both` or the program's own value; the parser does not
    // look at it.
    enum class Of { both, birthTables, organPictures };
    Of of;
    Term term;
};

// Feeds only the option list of the help, in this order. The parser compares its own literals and
// the usage line is written out in helpText, so a new option has to be added in all three places.
// --ask-again has two rows because its text differs; each program shows just one of them.
constexpr Option options[] = {
    {Option::Of::both,
     {"--window", "the whole run in one window: the dialogue on a text screen of 80 by 30, "
                  "then the pictures, all keys typed into the window; nothing is written to "
                  "the terminal"}},
    {Option::Of::both, {"--any-year", "every year question takes 1900 to 9999, not 1900 to 2020"}},
    {Option::Of::birthTables,
     {"--ask-again", "ask again after a mistyped number; the time also as H:MM"}},
    {Option::Of::organPictures, {"--ask-again", "ask again after a mistyped number"}},
    {Option::Of::birthTables,
     {"--print-to=FOLDER", "save each printed table in FOLDER as a text file"}},
    {Option::Of::both, {"-h, --help", "show this help and end"}},
    {Option::Of::both, {"--version", "show the program's name and version and end"}},
};

// Without the "=", since the parser takes the folder either after "=" or as the next argument.
constexpr std::string_view printTo = "--print-to";

// At most this many characters of a folder's name in a line on standard error.
constexpr std::size_t shownFolderChars = 200;

constexpr Term windowKeys[] = {
    {"F12", "saves the screen shown as a PNG picture"},
    {"Alt+Enter", "toggles fullscreen"},
    {"Ctrl-C", "ends the program, as closing the window does"},
};

constexpr Term environment[] = {
    {"ORGANCLOCK_SNAPSHOTS",
     "a folder: no window is opened and the screen is written there as 0001.png, 0002.png, "
     "... at every input read while a picture is shown (with --window, the whole screen at "
     "every input read)"},
    {"NO_COLOR", "when set, no colours on the terminal"},
};

// Kept apart from `environment` because only a program that prints gets these rows.
constexpr Term printing[] = {
    {"LPDEST, PRINTER", "the print queue for printed tables, as for lp(1)"},
};

// Appends `words` wrapped to helpWidth, the first line after `column`
// characters already on it, further lines indented by `indent`.
void appendWrapped(std::string& text, std::string_view words, std::size_t column,
                   std::size_t indent) {
    // True while nothing of this call stands on the current line. The next word then goes in
    // without a space and without the width test, so a word too wide for any line cannot leave an
    // empty line before it.
    bool lineStart = true;
    while (!words.empty()) {
        // At the last word `end` is npos: substr then gives all that is left, and `words` becomes
        // empty, which ends the loop.
        std::size_t end = words.find(' ');
        std::string_view word = words.substr(0, end);
        words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
        // The 1 is the space before the word. At column 74 a word of 4 still fits, 74 + 1 + 4 =
        // 79, while one of 5 would make 80 and is wrapped.
        if (!lineStart && column + 1 + columns(word) > helpWidth) {
            text += '\n';
            text.append(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            text += ' ';
            ++column;
        }
        text += word;
        column += columns(word);
        lineStart = false;
    }
    // Ends the last line only; a caller that wants an empty line after the text adds a second line
    // end itself.
    text += '\n';
}

void appendParagraph(std::string& text, std::string_view paragraph) {
    appendWrapped(text, paragraph, 0, 0);
}

// A section of terms, each with its text in a column after the longest term.
void appendTerms(std::string& text, std::string_view heading, std::span<const Term> terms) {
    text += heading;
    text += ":\n";
    // The widest term has to be known before the first row is written, hence two passes over the
    // terms.
    std::size_t termWidth = 0;
    for (const Term& t : terms) {
        termWidth = std::max(termWidth, columns(t.term));
    }
    // Two spaces before the term and at least two after it. For the window keys the widest is
    // "Alt+Enter" with 9 columns, so the texts start after 13, and "F12" is followed by 13 - 2 - 3
    // = 8 spaces. As termWidth is the maximum, the padding cannot go below zero.
    const std::size_t textColumn = 2 + termWidth + 2;
    for (const Term& t : terms) {
        text += "  ";
        text += t.term;
        text.append(textColumn - 2 - columns(t.term), ' ');
        appendWrapped(text, t.text, textColumn, textColumn);
    }
}

// The reference is to the constant table, so it stays valid for the whole run.
const ProgramAbout& about(std::string_view program) {
    for (const ProgramAbout& p : programs) {
        if (p.name == program) {
            return p;
        }
    }
    return programs[0];
}

} // namespace

// Reads from left to right and stops at the first argument that sets an action; what follows is
// not looked at. Options met before it stay set: "--window --help --nonsense" gives the help
// action with wholeRun true and no bad argument. Where no argument sets an action, the default of
// CommandLine stands.
CommandLine parseCommandLine(std::string_view program,
                             std::span<const std::string_view> arguments) {
    const bool prints = about(program).prints;
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--window") {
            line.wholeRun = true;
            continue;
        }
        if (argument == "--any-year") {
            line.options.anyYear = true;
            continue;
        }
        if (argument == "--ask-again") {
            line.options.askAgain = true;
            continue;
        }
        // The character after the name is tested so that a longer word such as "--print-tos" is a
        // bad argument and not a folder. The size is compared first, which keeps the index in
        // range. For a program that does not print, the option falls through to the bad arguments.
        if (prints && argument.starts_with(printTo) &&
            (argument.size() == printTo.size() || argument[printTo.size()] == '=')) {
            std::string_view folder;
            if (argument.size() > printTo.size()) {
                // Skips the "=" too: "--print-to=out" has 14 characters, the name 10, and the
                // folder starts at 11.
                folder = argument.substr(printTo.size() + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is the folder whatever it looks like; moving `i` on keeps the
                // loop from reading it again as an option.
                folder = arguments[++i];
            }
            // Empty both for "--print-to=" and for "--print-to" as the last argument.
            if (folder.empty()) {
                line.action = CommandLine::Action::noFolder;
                break;
            }
            // Given more than once, the last folder counts.
            line.options.printToFolder = std::string(folder);
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::version;
        } else {
            line.action = CommandLine::Action::badArgument;
            line.badArgument = argument;
        }
        // Reached only with an action set, as the options above continue the loop.
        break;
    }
    return line;
}

// The usage lines and the manual's line show `program` as given, while the descriptions, keys and
// options come from its table entry.
std::string helpText(std::string_view program) {
    const ProgramAbout& p = about(program);
    std::string text;
    text.append("Usage: ").append(program).append(" [--window] [--any-year] [--ask-again]");
    if (p.prints) {
        text.append(" [--print-to=FOLDER]");
    }
    text += '\n';
    text.append("       ").append(program).append(" --help | --version\n\n");
    appendParagraph(text, p.description);
    text += '\n';
    appendParagraph(text, organClock);
    text += '\n';
    appendParagraph(text, ways);
    text += '\n';
    const Option::Of mine = p.prints ? Option::Of::birthTables : Option::Of::organPictures;
    std::vector<Term> itsOptions;
    for (const Option& o : options) {
        if (o.of == Option::Of::both || o.of == mine) {
            itsOptions.push_back(o.term);
        }
    }
    appendTerms(text, "Options", itsOptions);
    text += '\n';
    appendTerms(text, "Keys on the pictures", p.keys);
    text += '\n';
    appendTerms(text, "Keys in the window", windowKeys);
    text += '\n';
    // These sections stand between the window's keys and the environment, each closed by an empty
    // line whether or not a paragraph follows its terms.
    for (const HelpSection& section : shownSections(program)) {
        appendTerms(text, section.heading, section.terms);
        if (!section.after.empty()) {
            text += '\n';
            appendParagraph(text, section.after);
        }
        text += '\n';
    }
    // A copy, because the constant table cannot grow by the print queue's row.
    std::vector<Term> variables(std::begin(environment), std::end(environment));
    if (p.prints) {
        variables.insert(variables.end(), std::begin(printing), std::end(printing));
    }
    appendTerms(text, "Environment", variables);
    text += '\n';
    std::vector<Term> codes;
    for (const ExitCodeRow& row : exitCodeRows) {
        codes.push_back({row.code, row.when});
    }
    appendTerms(text, "Exit codes", codes);
    text += '\n';
    text.append("The manual: man ").append(program).append("\n");
    return text;
}

// The sum starts with a std::string because a string_view and a literal cannot be joined with +.
std::string versionText(std::string_view program) {
    return std::string(program) + " (organclock) " + ORGANCLOCK_VERSION + "\n";
}

std::string badArgumentText(std::string_view program, std::string_view argument) {
    return std::string(program) + ": unknown argument '" + std::string(argument) + "'; see '" +
           std::string(program) + " --help'\n";
}

std::string noFolderText(std::string_view program) {
    return std::string(program) + ": " + std::string(printTo) + " needs a folder, as in " +
           std::string(printTo) + "=FOLDER; see '" + std::string(program) + " --help'\n";
}

std::string unusableFolderText(std::string_view program, std::string_view folder,
                               std::string_view reason) {
    // `used` is compared with the folder's size in bytes, as `shown` may differ in length from
    // what it stands for; a smaller value means the name was cut, which the dots tell.
    std::size_t used = 0;
    std::string shown = printableUtf8(folder, shownFolderChars, std::string_view::npos, &used);
    if (used < folder.size()) {
        shown += "...";
    }
    return std::string(program) + ": " + std::string(printTo) + ": cannot save the tables in '" +
           shown + "': " + std::string(reason) + "\n";
}
