// Both programs' command line, end to end: --help, --version, unknown
// arguments, and the help against the built man page.
//
//   command_line_tests BIRTH_TABLES ORGAN_PICTURES [MAN_DIR]
//
// The programs' paths (and the folder of their built man pages, where the
// build makes them) are given at run time.
#include "run_program.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Program {
    std::string name;
    std::string path;
};
std::vector<Program> programs;
std::string manDir; // empty: no man pages built

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

// The columns a line takes on a terminal: a character each.
std::size_t columns(const std::string& line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        return !isUtf8Continuation(static_cast<unsigned char>(c));
    }));
}

RunResult help(const Program& p) {
    return runProgram({p.path, "--help"}, "");
}

TEST(CommandLine, HelpOnStandardOutput) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        RunResult r = help(p);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> text = lines(r.out);
        ASSERT_GT(text.size(), 20u);
        EXPECT_EQ(text[0], "Usage: " + p.name + " [--window] [--any-year] [--ask-again]" +
                               (p.name == "birth-tables" ? " [--print-to=FOLDER]" : ""));
        EXPECT_EQ(text[1], "       " + p.name + " --help | --version");
        for (const std::string& line : text) {
            EXPECT_LE(columns(line), 79u) << line;
        }
        EXPECT_EQ(runProgram({p.path, "-h"}, "").out, r.out);

        // The beginning through a pipe that closes early, as `--help | head` does.
        RunResult head =
            runProgram({"bash", "-c", "set -o pipefail; \"$0\" --help | head -n 3", p.path}, "");
        EXPECT_EQ(head.exitCode, 0) << head.err;
        EXPECT_EQ(head.out, text[0] + "\n" + text[1] + "\n" + text[2] + "\n");
    }
}

TEST(CommandLine, Version) {
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        RunResult r = runProgram({p.path, "--version"}, "");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, p.name + " (organclock) " + PROJECT_VERSION + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, UnknownArgumentsEndWithExitCode2) {
    const std::vector<std::vector<std::string>> arguments = {{"--bogus"}, {"--window", "--bogus"},
                                                             {"1950"},    {"--bogus", "--help"},
                                                             {"-"},       {"--any-year=1"}};
    for (const Program& p : programs) {
        for (const auto& args : arguments) {
            SCOPED_TRACE(p.name + " " + args[0]);
            std::vector<std::string> argv = {p.path};
            argv.insert(argv.end(), args.begin(), args.end());
            std::string bad = args[0] == "--window" ? args[1] : args[0];
            // An answer waits on standard input: the dialogue does not start.
            RunResult r = runProgram(argv, "1990\n");
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err,
                      p.name + ": unknown argument '" + bad + "'; see '" + p.name + " --help'\n");
        }
    }
}

TEST(CommandLine, OrganPicturesPrintsNothing) {
    // There --print-to is an unknown argument, whatever follows it.
    const Program& p = programs[1];
    TempDir folder;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print-to=" + folder.path},
          std::vector<std::string>{"--print-to", folder.path}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> argv = {p.path};
        argv.insert(argv.end(), args.begin(), args.end());
        RunResult r = runProgram(argv, "1990\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "organ-pictures: unknown argument '" + args[0] +
                             "'; see 'organ-pictures --help'\n");
    }
}

// A folder that cannot take files, for root too: a read-only file system.
struct ReadOnlyFolder {
    TempDir folder;
    bool mounted = false;
    ReadOnlyFolder() {
        if (::geteuid() == 0) {
            mounted = ::mount("tmpfs", folder.path.c_str(), "tmpfs", MS_RDONLY, "size=16k") == 0;
        } else {
            mounted = ::chmod(folder.path.c_str(), 0500) == 0;
        }
    }
    ~ReadOnlyFolder() {
        if (::geteuid() == 0) {
            ::umount(folder.path.c_str());
        } else {
            ::chmod(folder.path.c_str(), 0700);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
};

TEST(CommandLine, PrintToNeedsAWritableFolder) {
    const Program& p = programs[0];
    TempDir work;
    const std::string file = work.path + "/a-file";
    writeFile(file, "not a folder");
    ReadOnlyFolder readOnly;
    ASSERT_TRUE(readOnly.mounted) << "no read-only folder to try";
    const std::string unwritable = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    const std::string noFolder = "birth-tables: --print-to needs a folder, as in "
                                 "--print-to=FOLDER; see 'birth-tables --help'\n";
    auto cannot = [](const std::string& folder, const std::string& reason) {
        return "birth-tables: --print-to: cannot save the tables in '" + folder + "': " + reason +
               "\n";
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {"no value", {"--print-to"}, noFolder},
        {"no value after --window", {"--window", "--print-to"}, noFolder},
        {"an empty value", {"--print-to="}, noFolder},
        {"an empty second word", {"--print-to", ""}, noFolder},
        {"a missing folder",
         {"--print-to=" + work.path + "/missing"},
         cannot(work.path + "/missing", "No such file or directory")},
        {"a file", {"--print-to", file}, cannot(file, "Not a directory")},
        {"a folder under a file",
         {"--print-to=" + file + "/x"},
         cannot(file + "/x", "Not a directory")},
        {"a folder that cannot be written",
         {"--print-to=" + readOnly.folder.path},
         cannot(readOnly.folder.path, unwritable)},
        // The last one counts, good or bad.
        {"a good folder, then a missing one",
         {"--print-to=" + work.path, "--print-to=" + work.path + "/missing"},
         cannot(work.path + "/missing", "No such file or directory")},
        // With --window too the line goes to standard error, before any window.
        {"a missing folder with --window",
         {"--window", "--print-to=" + work.path + "/missing"},
         cannot(work.path + "/missing", "No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = {p.path};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // An answer waits on standard input: the dialogue does not start.
        RunResult r = runProgram(argv, "1950\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
    // --help and --version still come first.
    EXPECT_EQ(runProgram({p.path, "--print-to=" + work.path + "/missing", "--help"}, "").exitCode,
              0);
    EXPECT_EQ(runProgram({p.path, "--version", "--print-to"}, "").exitCode, 0);
}

TEST(CommandLine, PrintToAWritableFolderStartsTheDialogue) {
    // A folder given as one word or two, or first missing and then good: the
    // dialogue starts (and here the input ends at its first question).
    const Program& p = programs[0];
    TempDir folder;
    const std::vector<std::vector<std::string>> arguments = {
        {"--print-to=" + folder.path},
        {"--print-to", folder.path},
        {"--print-to=" + folder.path + "/missing", "--print-to", folder.path},
        {"--print-to=."},
    };
    for (const auto& args : arguments) {
        SCOPED_TRACE(args.back());
        std::vector<std::string> argv = {p.path};
        argv.insert(argv.end(), args.begin(), args.end());
        RunResult r = runProgram(argv, "");
        EXPECT_EQ(r.exitCode, 100);
        EXPECT_EQ(r.err.substr(0, 18), "Runtime error 100\n");
        EXPECT_NE(r.out.find("  Year of Birth = "), std::string::npos) << r.out;
    }
}

// The lines of the section under `heading`, up to the next line that starts
// in column 0 (the man page) or the next empty line (the help).
std::vector<std::string> section(const std::string& text, const std::string& heading,
                                 bool manPage) {
    std::vector<std::string> all = lines(text), result;
    bool inside = false;
    for (const std::string& line : all) {
        if (line == heading) {
            inside = true;
        } else if (inside && (manPage ? !line.empty() && line[0] != ' ' : line.empty())) {
            break;
        } else if (inside) {
            result.push_back(line);
        }
    }
    return result;
}

struct Entry {
    std::string term;
    std::string text; // blanks made single; the man page's hyphenation undone
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string withoutLeading(const std::string& text, char c) {
    const std::size_t start = text.find_first_not_of(c);
    return start == std::string::npos ? "" : text.substr(start);
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A term of the help: indented by 2, words of non-blanks with single blanks
// between them, then the end of the line or 2 or more blanks and its text.
bool helpTerm(const std::string& line, Entry& entry) {
    if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || isBlank(line[2])) {
        return false;
    }
    std::size_t end = 3;
    while (end < line.size() &&
           (!isBlank(line[end]) ||
            (line[end] == ' ' && end + 1 < line.size() && !isBlank(line[end + 1])))) {
        ++end;
    }
    const std::string rest = line.substr(end);
    if (!rest.empty() && rest.rfind("  ", 0) != 0) {
        return false;
    }
    entry = {line.substr(2, end - 2), withoutLeading(rest, ' ')};
    return true;
}

// A term of the man page: indented by 7, the rest of its line.
bool manTerm(const std::string& line, Entry& entry) {
    if (line.size() < 8 || line.compare(0, 7, "       ") != 0 || isBlank(line[7])) {
        return false;
    }
    entry = {line.substr(7), ""};
    return true;
}

// Terms and their texts: in the help a term is indented by 2 and its text
// follows after 2 or more blanks; in the man page a term is indented by 7 and
// its text is on the lines below.
std::vector<Entry> entries(const std::vector<std::string>& section, bool manPage) {
    std::vector<Entry> result;
    for (const std::string& line : section) {
        Entry entry;
        if (manPage ? manTerm(line, entry) : helpTerm(line, entry)) {
            result.push_back(entry);
        } else if (!result.empty()) {
            // A word broken at its own hyphen ("twelve-year") is joined whole.
            std::string& text = result.back().text;
            const bool brokenWord =
                text.size() >= 2 && text.back() == '-' && std::isalpha(text[text.size() - 2]);
            text += (text.empty() || brokenWord ? "" : " ") + withoutLeading(line, ' ');
        }
    }
    for (Entry& e : result) {
        e.text = replaceAll(e.text, "\u2010 ", "");
        e.text.erase(e.text.find_last_not_of(' ') + 1);
    }
    return result;
}

// The options and environment variables named by terms such as "-h, --help".
std::set<std::string> names(const std::vector<Entry>& entries) {
    std::set<std::string> result;
    for (const Entry& e : entries) {
        std::istringstream in(replaceAll(e.term, ",", " "));
        for (std::string name; in >> name;) {
            result.insert(name);
        }
    }
    return result;
}

// The help's sections of what is shown, each a short form of the man page's
// WHAT IS SHOWN.
std::vector<std::string> shownHeadings(const Program& p) {
    if (p.name == "organ-pictures") {
        return {"Organs, by their codes on the pictures:", "What is shown:", "The panel's words:",
                "Questions:"};
    }
    return {
        "Organs, by their codes on the charts and in the tables:", "What is shown:", "Questions:"};
}

TEST(CommandLine, HelpSaysWhatIsShown) {
    const std::vector<std::string> codes = {"GI", "E",  "RP", "C",  "IG", "V",
                                            "R",  "MC", "TR", "VB", "F",  "P"};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        const std::string text = help(p).out;
        const std::vector<std::string> headings = shownHeadings(p);
        for (const std::string& heading : headings) {
            SCOPED_TRACE(heading);
            const std::vector<Entry> terms = entries(section(text, heading, false), false);
            ASSERT_FALSE(terms.empty());
            for (const Entry& e : terms) {
                EXPECT_NE(e.text, "") << e.term;
            }
        }
        // Each organ's code, in the legend's order, with its organ.
        std::vector<std::string> listed;
        for (const Entry& e : entries(section(text, headings[0], false), false)) {
            listed.push_back(e.term);
        }
        EXPECT_EQ(listed, codes);
        // The year asked for follows the option that widens its range.
        const std::string year = std::string("the year ") +
                                 (p.name == "birth-tables" ? "charted" : "pictured") +
                                 ", 1900 to 2020, or to 9999 with --any-year";
        const std::vector<Entry> questions = entries(section(text, "Questions:", false), false);
        EXPECT_TRUE(std::any_of(questions.begin(), questions.end(), [&](const Entry& e) {
            return e.term == "Year" && e.text == year;
        }));
    }
}

TEST(CommandLine, HelpAndManPageAgree) {
    if (manDir.empty()) {
        GTEST_SKIP() << "no man pages in this build";
    }
    for (const Program& p : programs) {
        SCOPED_TRACE(p.name);
        RunOptions options;
        options.env["MANWIDTH"] = "80";
        options.env["LC_ALL"] = "C.UTF-8";
        RunResult man =
            runProgram({"man", "--warnings", "-l", manDir + "/" + p.name + ".1.gz"}, "", options);
        ASSERT_EQ(man.exitCode, 0) << man.err;
        EXPECT_EQ(man.err, "");
        std::string helpText = help(p).out;

        EXPECT_EQ(names(entries(section(helpText, "Options:", false), false)),
                  names(entries(section(man.out, "OPTIONS", true), true)));
        EXPECT_EQ(names(entries(section(helpText, "Environment:", false), false)),
                  names(entries(section(man.out, "ENVIRONMENT", true), true)));

        // What is shown: each term of the help's short form is one of the man
        // page's, with the same text, and each of the man page's is the help's.
        std::vector<Entry> shown;
        for (const std::string& heading : shownHeadings(p)) {
            for (const Entry& e : entries(section(helpText, heading, false), false)) {
                shown.push_back(e);
            }
        }
        std::vector<Entry> manShown;
        for (const Entry& e : entries(section(man.out, "WHAT IS SHOWN", true), true)) {
            if (!e.text.empty()) { // not a paragraph's line
                manShown.push_back(e);
            }
        }
        ASSERT_FALSE(manShown.empty());
        const auto same = [](const Entry& a, const Entry& b) {
            return a.term == b.term && a.text == b.text;
        };
        for (const Entry& e : shown) {
            EXPECT_TRUE(std::any_of(manShown.begin(), manShown.end(),
                                    [&](const Entry& m) { return same(e, m); }))
                << "the man page has not: " << e.term << "  " << e.text;
        }
        for (const Entry& m : manShown) {
            EXPECT_TRUE(
                std::any_of(shown.begin(), shown.end(), [&](const Entry& e) { return same(e, m); }))
                << "the help has not: " << m.term << "  " << m.text;
        }

        std::vector<Entry> helpCodes = entries(section(helpText, "Exit codes:", false), false);
        // The man page's section ends with a sentence of its own.
        std::vector<std::string> manSection = section(man.out, "EXIT STATUS", true);
        std::vector<Entry> manCodes = entries(manSection, true);
        ASSERT_FALSE(manCodes.empty());
        manCodes.pop_back();
        ASSERT_EQ(helpCodes.size(), manCodes.size());
        for (std::size_t i = 0; i < helpCodes.size(); ++i) {
            EXPECT_EQ(helpCodes[i].term, manCodes[i].term);
            EXPECT_EQ(helpCodes[i].text, manCodes[i].text);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: command_line_tests BIRTH_TABLES ORGAN_PICTURES [MAN_DIR]\n");
        return 2;
    }
    programs = {{"birth-tables", argv[1]}, {"organ-pictures", argv[2]}};
    manDir = argc == 4 ? argv[3] : "";
    return RUN_ALL_TESTS();
}
