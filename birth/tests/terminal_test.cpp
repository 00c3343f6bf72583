// birth-tables on a real terminal (a pty): echo, key mode and every end leave
// the terminal as the program found it.
#include "birth_test_support.h"
#include "child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

// birth-tables in a child on a terminal of its own, with snapshots; `base`
// adds to its environment (an lp of the test's own, say).
struct Terminal {
    TempDir snapshots;
    Child child;

    // `arguments` after the program's name.
    explicit Terminal(RunOptions base = {}, std::vector<std::string> arguments = {})
        : child(
              [arguments] {
                  std::vector<std::string> argv = {birthTables};
                  argv.insert(argv.end(), arguments.begin(), arguments.end());
                  execProgram(argv);
              },
              options(snapshots, std::move(base))) {}
    static RunOptions options(const TempDir& snapshots, RunOptions o) {
        o.terminal = true;
        o.env["ORGANCLOCK_SNAPSHOTS"] = snapshots.path;
        o.env["NO_COLOR"] = unsetVariable;
        return o;
    }
    // Reads what the program shows until `text` appears (5 s at most).
    bool waitFor(const std::string& text) { return child.waitFor(text, 5); }
    const std::string& screen() const { return child.output(); }
    void type(const std::string& text) { ASSERT_TRUE(child.send(text)); }
    termios modes() const {
        termios t{};
        ::tcgetattr(child.terminal(), &t);
        return t;
    }
    bool inKeyMode() {
        for (int i = 0; i < 400; ++i) {
            if ((modes().c_lflag & (ICANON | ECHO)) == 0) {
                return true;
            }
            ::usleep(5000);
        }
        return false;
    }
    int diedOf = 0; // the signal the program died of, after exitCode()
    int exitCode() {
        const RunResult r = child.finish();
        diedOf = r.signal;
        return r.exitCode;
    }
};

} // namespace

TEST(Terminal, AnswersAreEchoedAndTableColoured) {
    Terminal t;
    ASSERT_TRUE(t.waitFor("Year of Birth = "));
    EXPECT_NE(t.modes().c_lflag & ECHO, 0u) << "lines are typed with the terminal's echo";
    t.type("1950\n");
    ASSERT_TRUE(t.waitFor("1950\r\n   Day of Birth = ")) << t.screen();
    t.type("1\n1\n0\n2000\n");
    ASSERT_TRUE(t.inKeyMode()) << "keys are read unechoed while the chart is on";
    t.type("x\x1b");
    t.type("z");
    ASSERT_TRUE(t.waitFor("   Day   = "));
    EXPECT_NE(t.modes().c_lflag & ICANON, 0u);
    t.type("1\n1\nName\nFamily\nn\n");
    // The numbers in their organs' colours: VB light green, F green last.
    ASSERT_TRUE(t.waitFor("\x1b[92m   67\x1b[96m   50")) << t.screen();
    t.type("\n1\n1\nx\x1b\nn\n\n");
    EXPECT_TRUE(t.waitFor("\x1b[0m")) << "the colour is reset at the end";
    EXPECT_EQ(t.exitCode(), 0);
    termios after = t.modes();
    EXPECT_NE(after.c_lflag & ICANON, 0u);
    EXPECT_NE(after.c_lflag & ECHO, 0u);
}

TEST(Terminal, InterruptsRestoreTheTerminal) {
    struct Case {
        const char* name;
        int signalNumber; // 0: Ctrl-C typed at the terminal
        int exitCode;
    } cases[] = {{"Ctrl-C", 0, 130},
                 {"SIGTERM", SIGTERM, 143},
                 {"SIGHUP", SIGHUP, 129},
                 {"SIGQUIT", SIGQUIT, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t;
        ASSERT_TRUE(t.waitFor("Year of Birth = "));
        t.type("1950\n1\n1\n0\n2000\n");
        ASSERT_TRUE(t.inKeyMode());
        if (c.signalNumber == 0) {
            t.type("\x03");
        } else {
            ::kill(t.child.pid(), c.signalNumber);
        }
        EXPECT_EQ(t.exitCode(), c.exitCode);
        // It dies of the signal, so that a shell loop around it stops too.
        EXPECT_EQ(t.diedOf, c.signalNumber == 0 ? SIGINT : c.signalNumber);
        termios after = t.modes();
        EXPECT_NE(after.c_lflag & ICANON, 0u);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
    }
}

TEST(Terminal, ASequenceIsOneKeyOnTheYearChart) {
    // Each key as terminals send it, after the key that clears the chart:
    // none is Esc, so Esc and a key close the chart, and the next answer,
    // the day, is 5.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Home", "\x1b[1~"},
        {"Home, xterm", "\x1b[H"},
        {"End", "\x1b[4~"},
        {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},
        {"Del", "\x1b[3~"},
        {"F1", "\x1bOP"},
        {"F5", "\x1b[15~"},
        {"F11", "\x1b[23~"},
        {"F12, no key", "\x1b[24~"},
        {"Ctrl+Right", "\x1b[1;5C"},
        {"Alt+Left", "\x1b[1;3D"},
        {"Shift+Tab", "\x1b[Z"},
        {"F1, the Linux console", "\x1b[[A"},
        {"Ctrl+Home, no key", "\x1b[1;5H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t;
        ASSERT_TRUE(t.waitFor("Year of Birth = "));
        t.type("1950\n1\n1\n0\n2000\n");
        ASSERT_TRUE(t.inKeyMode());
        t.type("x");
        t.type(c.bytes);
        t.type("\x1b");
        t.type("z");
        ASSERT_TRUE(t.waitFor("   Day   = ")) << t.screen();
        t.type("5\n1\nName\nFamily\nn\n");
        EXPECT_TRUE(t.waitFor("from 5.1.2000")) << t.screen();
        t.type("\n" + hourRun);
        EXPECT_EQ(t.exitCode(), 0) << t.screen();
    }
}

TEST(Terminal, ASequenceTypedIntoALineIsDroppedFromIt) {
    // Arrows and other such keys typed into answers on the terminal: the year
    // 19 Left 50, the chart's year 20 Right 00, the name An Left na Del, the
    // family name Smith Ctrl+Left.
    StandInPrinter lp;
    Terminal t(lp.options);
    ASSERT_TRUE(t.waitFor("Year of Birth = "));
    t.type("19\x1b[D50\n1\x1b[A\n1\n0\n20\x1bOC00\n");
    ASSERT_TRUE(t.inKeyMode()) << t.screen();
    t.type("x\x1b");
    t.type("z");
    ASSERT_TRUE(t.waitFor("   Day   = ")) << t.screen();
    t.type("1\n1\nAn\x1b[Dna\x1b[3~\nSmith\x1b[1;5D\nP\n");
    EXPECT_TRUE(t.waitFor("1.1.1950")) << t.screen();
    EXPECT_TRUE(t.waitFor("from 1.1.2000")) << t.screen();
    t.type("\n" + hourRun);
    EXPECT_EQ(t.exitCode(), 0) << t.screen();
    EXPECT_EQ(lp.job().substr(0, 27), "Name: Anna\r\nFamily: Smith\r\n");
}

TEST(Terminal, OptionsOfTheRun) {
    // Typed at a real terminal with --any-year and --ask-again: a time of
    // birth mistyped, asked again with its instructions, then typed as H:MM;
    // the year 2026 charted.
    Terminal t({}, {"--any-year", "--ask-again"});
    ASSERT_TRUE(t.waitFor("Year of Birth = "));
    for (const char* answer : {"1950", "1", "1"}) {
        t.type(std::string(answer) + "\n");
    }
    ASSERT_TRUE(t.waitFor("Hour of Birth = ")) << t.screen();
    t.type("21:5\n");
    // The message, then both instruction lines and the prompt again.
    ASSERT_TRUE(t.waitFor("21:5\r\n   Thise is mistake! Please input correct number from 00.00 "
                          "to 23.59.\r\n  Please input time of your birth as follows: 21 hour "
                          "33 minute - \" 21.33 \"\r\n    If You don\"t know the time of your "
                          "birth, please input \"0\".\r\n   Hour of Birth = "))
        << t.screen();
    t.type("21:33\n");
    ASSERT_TRUE(t.waitFor("Year  = ")) << t.screen();
    t.type("10000\n");
    ASSERT_TRUE(t.waitFor("from 1900 to 9999.\r\nYear  = ")) << t.screen();
    t.type("2026\n");
    ASSERT_TRUE(t.inKeyMode()) << t.screen();
    t.type("x\x1b");
    t.type("z");
    ASSERT_TRUE(t.waitFor("   Day   = ")) << t.screen();
    t.type("1\n1\nName\nFamily\nn\n");
    EXPECT_TRUE(t.waitFor("  Time of Birthday: 21.33 H/min    1.1.1950")) << t.screen();
    EXPECT_TRUE(t.waitFor("from 1.1.2026")) << t.screen();
    t.type("\n" + hourRun);
    EXPECT_EQ(t.exitCode(), 0) << t.screen();
}
