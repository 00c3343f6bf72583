// birth-tables on a real terminal (a pty): echo, key mode and every end leave
// the terminal as the program found it.
#include "birth_test_support.h"
#include "child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

// birth-tables in a child on a terminal of its own, with snapshots.
struct Terminal {
    TempDir snapshots;
    Child child;

    Terminal() : child([] { execProgram({birthTables}); }, options(snapshots)) {}
    static RunOptions options(const TempDir& snapshots) {
        RunOptions o;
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
