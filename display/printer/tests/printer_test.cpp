// The printer channel against print services that fail, hang or stop
// reading, each run in a child process with a stand-in lp on its PATH.
#include "console/console.h"
#include "printer/backend.h"
#include "printer/printer.h"
#include "printer/printer_timeout.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Ending {
    int exitCode;
    std::string err;
    double seconds;
};

// Runs `body` in a child whose only lp is the shell script `lp`; the body
// ends with the program's end.
Ending withLp(const std::string& lp, void (*body)()) {
    const TempDir bin;
    writeFile(bin.path + "/lp", "#!/bin/sh\n" + lp + "\n", true);
    int err[2];
    EXPECT_EQ(::pipe(err), 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::close(err[1]);
        ::setenv("PATH", (bin.path + ":/usr/bin:/bin").c_str(), 1);
        setPrintBackend(lpPrintBackend());
        printer_detail::setAnswerTimeoutMs(300);
        body();
        endProgram(0);
    }
    ::close(err[1]);
    Ending ending{};
    char buf[512];
    ssize_t n;
    while ((n = ::read(err[0], buf, sizeof buf)) > 0) {
        ending.err.append(buf, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ending.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ending;
}

PrinterChannel channel;

void printALine() {
    rewritePrinter(channel, "prn", "19-days");
    printerWriteLine(channel, "   67   50   35");
}

void printMuch() {
    rewritePrinter(channel, "prn", "19-days");
    const std::string row(200, '7');
    for (int i = 0; i < 10'000; ++i) {
        printerWriteLine(channel, row);
    }
}

void printWithChildrenIgnored() {
    ::signal(SIGCHLD, SIG_IGN);
    printALine();
}

} // namespace

TEST(PrinterFaults, EveryFailureIsRuntimeError160) {
    struct Case {
        const char* name;
        std::string lp;
        void (*body)();
        int exitCode;
        const char* why;
    };
    const Case cases[] = {
        {"a job taken", "cat > /dev/null", printALine, 0, ""},
        {"lp fails", "cat > /dev/null; exit 1", printALine, 160,
         "the print service did not take the printed text"},
        {"lp is killed", "cat > /dev/null; kill -9 $$", printALine, 160,
         "the print service did not take the printed text"},
        {"lp never ends", "cat > /dev/null; exec sleep 1000", printALine, 160,
         "the print service did not answer"},
        {"lp stops reading a big job", "exec sleep 1000", printMuch, 160,
         "the print service did not answer"},
        {"lp cannot be waited for", "cat > /dev/null", printWithChildrenIgnored, 160,
         "the print service did not take the printed text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ending ending = withLp(c.lp, c.body);
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.err,
                  c.exitCode == 0 ? "" : "Runtime error 160\n" + std::string(c.why) + "\n");
        EXPECT_LT(ending.seconds, 5.0) << "the answer time is 0.3 s";
    }
}
