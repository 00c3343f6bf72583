// birth-tables on a real terminal (a pty): echo, key mode and every end leave
// the terminal as the program found it.
#include "birth_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Terminal {
    int master = -1;
    pid_t pid = -1;
    std::string screen;
    TempDir snapshots;

    Terminal() {
        pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            ::setenv("ORGANCLOCK_SNAPSHOTS", snapshots.path.c_str(), 1);
            ::unsetenv("NO_COLOR");
            ::execl(birthTables.c_str(), birthTables.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(master);
    }
    // Reads what the program shows until `text` appears (5 s at most).
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            if (screen.find(text) != std::string::npos) {
                return true;
            }
            pollfd fd{master, POLLIN, 0};
            if (::poll(&fd, 1, 10) > 0) {
                char buf[4096];
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) {
                    screen.append(buf, static_cast<std::size_t>(n));
                }
            }
        }
        return false;
    }
    void type(const std::string& text) {
        ASSERT_EQ(::write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    termios modes() const {
        termios t{};
        ::tcgetattr(master, &t);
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
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        diedOf = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

} // namespace

TEST(Terminal, AnswersAreEchoedAndTableColoured) {
    Terminal t;
    ASSERT_TRUE(t.waitFor("Year of Birth = "));
    EXPECT_NE(t.modes().c_lflag & ECHO, 0u) << "lines are typed with the terminal's echo";
    t.type("1950\n");
    ASSERT_TRUE(t.waitFor("1950\r\n   Day of Birth = ")) << t.screen;
    t.type("1\n1\n0\n2000\n");
    ASSERT_TRUE(t.inKeyMode()) << "keys are read unechoed while the chart is on";
    t.type("x\x1b");
    t.type("z");
    ASSERT_TRUE(t.waitFor("   Day   = "));
    EXPECT_NE(t.modes().c_lflag & ICANON, 0u);
    t.type("1\n1\nName\nFamily\nn\n");
    // The numbers in their organs' colours: VB light green, F green last.
    ASSERT_TRUE(t.waitFor("\x1b[92m   67\x1b[96m   50")) << t.screen;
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
            ::kill(t.pid, c.signalNumber);
        }
        EXPECT_EQ(t.exitCode(), c.exitCode);
        // It dies of the signal, so that a shell loop around it stops too.
        EXPECT_EQ(t.diedOf, c.signalNumber == 0 ? SIGINT : c.signalNumber);
        termios after = t.modes();
        EXPECT_NE(after.c_lflag & ICANON, 0u);
        EXPECT_NE(after.c_lflag & ECHO, 0u);
    }
}
