// The printer channel: what every print back end gets (the page's downloads
// as lp), and the channel against print services that fail, hang or stop
// reading, each run in a child process with a stand-in lp on its PATH.
#include "child.h"
#include "console/console.h"
#include "printer/backend.h"
#include "printer/printer.h"
#include "printer/test_seams.h"
#include "stand_in_lp.h"
#include "system/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

struct Ending {
    int exitCode;
    std::string err;
    double seconds;
};

// Runs `body` in a child whose only lp is the shell script `lp` (none at all
// where it is empty); the body ends with the program's end.
Ending withLp(const std::string& lp, void (*body)()) {
    const StandInLp standIn("#!/bin/sh\n" + lp + "\n");
    RunOptions options;
    options.env["PATH"] = lp.empty() ? standIn.bin.path + "/none" : standIn.path("/usr/bin:/bin");
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runInChild(
        [body] {
            startSystem(); // as the program starts: SIGPIPE ignored
            setPrintBackend(lpPrintBackend());
            test_seams::setPrintAnswerTimeoutMs(300);
            body();
            endProgram(0);
        },
        "", options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {r.exitCode, r.err, seconds};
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

// A back end that keeps what it is given.
class Recorder final : public PrintBackend {
  public:
    int start(std::string_view table, Outcome&) override {
        started.emplace_back(table);
        return static_cast<int>(started.size());
    }
    Outcome send(int, std::string_view text) override {
        given.emplace_back(text);
        return {};
    }
    Outcome finish(int job, std::string_view rest, void (* /*meanwhile*/)()) override {
        given.push_back("(end) " + std::string(rest));
        finished.push_back(job);
        return {};
    }
    std::vector<std::string> given;
    std::vector<std::string> started; // the tables of the jobs 1, 2, ...
    std::vector<int> finished;        // the jobs handed over, in that order
};

} // namespace

TEST(PrinterChannel, EveryBackEndGetsValidUtf8) {
    // A "?" for each byte of no UTF-8 character; a character written in two
    // pieces, and any valid UTF-8, unchanged.
    Recorder recorder;
    setPrintBackend(recorder);
    PrinterChannel printed;
    rewritePrinter(printed, "prn", "19-days");
    printerWrite(printed, "Name: \xc8\xe2");
    printerWriteLine(printed, "\xe0\xed");
    printerWrite(printed, "\xd0");
    printerWriteLine(printed, "\x90 \xf0\x9f\x8e\xb9 \xed\xa0\x80");
    printerWrite(printed, "Иван\xff");
    EXPECT_TRUE(closeAllPrinters().ok());
    EXPECT_EQ(recorder.given, (std::vector<std::string>{
                                  "Name: ????\r\n", "А \xf0\x9f\x8e\xb9 ???\r\n", "(end) Иван?"}));
}

TEST(PrinterChannel, AJobIsHandedOverOnce) {
    // At an input operation the jobs lines went to are complete; the
    // program's end hands over only what is left: a channel written to
    // again has a new job, one without new lines none.
    Recorder recorder;
    setPrintBackend(recorder);
    PrinterChannel days, hours;
    rewritePrinter(days, "prn", "19-days");
    rewritePrinter(hours, "prn", "24-hours");
    printerWriteLine(days, "a");
    handOverWrittenJobs();
    EXPECT_EQ(recorder.finished, (std::vector<int>{1}));
    handOverWrittenJobs();
    printerWriteLine(hours, "b");
    handOverWrittenJobs();
    EXPECT_EQ(recorder.finished, (std::vector<int>{1, 2}));
    printerWriteLine(hours, "c");
    EXPECT_TRUE(closeAllPrinters().ok());
    EXPECT_EQ(recorder.started, (std::vector<std::string>{"19-days", "24-hours", "24-hours"}));
    EXPECT_EQ(recorder.finished, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.given,
              (std::vector<std::string>{"a\r\n", "(end) ", "b\r\n", "(end) ", "c\r\n", "(end) "}));
}

TEST(PrinterFaults, EveryFailureIsRuntimeError160) {
    struct Case {
        const char* name;
        std::string lp;
        void (*body)();
        int exitCode;
        std::string why;
    };
    const std::string noDestination = "lp: Error - no default destination available.";
    auto letters = [](const char* letter, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += letter;
        }
        return text;
    };
    const Case cases[] = {
        {"a job taken", "cat > /dev/null", printALine, 0, ""},
        {"no lp", "", printALine, 160, "the printer command lp could not be started"},
        {"lp fails", "cat > /dev/null; exit 1", printALine, 160,
         "the print service did not take the printed text"},
        // An lp that ends well but left the table, or a part of it, unread.
        {"lp ends at once, reading nothing", "exit 0", printALine, 160,
         "the print service did not take the printed text"},
        {"lp reads a part and ends", "dd bs=1 count=4 of=/dev/null 2>/dev/null", printALine, 160,
         "the print service did not take the printed text"},
        {"lp reads nothing of a big job and ends", "exit 0", printMuch, 160,
         "the printer command lp stopped taking the printed text"},
        {"lp is killed", "cat > /dev/null; kill -9 $$", printALine, 160,
         "the print service did not take the printed text"},
        {"lp never ends", "cat > /dev/null; exec sleep 1000", printALine, 160,
         "the print service did not answer"},
        {"lp stops reading a big job", "exec sleep 1000", printMuch, 160,
         "the print service did not answer"},
        {"lp cannot be waited for", "cat > /dev/null", printWithChildrenIgnored, 160,
         "the print service did not take the printed text"},
        // lp's reason on its standard error: its first line, 200 characters
        // at most, as text.
        {"lp says why and fails", "cat > /dev/null; echo '" + noDestination + "' >&2; exit 1",
         printALine, 160, "the print service did not take the printed text: " + noDestination},
        {"lp says why and stops reading", "echo '" + noDestination + "' >&2; exit 1", printMuch,
         160, "the printer command lp stopped taking the printed text: " + noDestination},
        {"lp says why in lines", "cat > /dev/null; printf 'lp: first\\r\\nsecond\\n' >&2; exit 1",
         printALine, 160, "the print service did not take the printed text: lp: first"},
        {"lp's long reason", "cat > /dev/null; printf 'lp: %0300d\\n' 0 >&2; exit 1", printALine,
         160, "the print service did not take the printed text: lp: " + std::string(196, '0')},
        {"lp's long reason in Cyrillic: characters, not bytes",
         "cat > /dev/null; echo '" + letters("ж", 300) + "' >&2; exit 1", printALine, 160,
         "the print service did not take the printed text: " + letters("ж", 200)},
        {"lp's reason with control codes",
         "cat > /dev/null; printf 'lp: \\033[31mred\\n' >&2; exit 9", printALine, 160,
         "the print service did not take the printed text: lp: ?[31mred"},
        // A full pipe of lp's standard error does not hold it up.
        {"lp says much, then takes a big job", "head -c 1000000 /dev/zero >&2; cat > /dev/null",
         printMuch, 0, ""},
        {"lp says without end, taking a line", "cat > /dev/null & exec yes 'lp: busy' >&2",
         printALine, 160, "the print service did not answer: lp: busy"},
        {"lp says without end, taking nothing", "exec yes 'lp: busy' >&2", printMuch, 160,
         "the print service did not answer: lp: busy"},
        {"lp says much in one line and fails", "head -c 1000000 /dev/zero | tr '\\0' x >&2; exit 1",
         printALine, 160,
         "the print service did not take the printed text: " + std::string(200, 'x')},
    };
    // Each reason, one line, ends with the way round a missing printer.
    const std::string hint = " (--print-to=FOLDER saves the tables as files)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ending ending = withLp(c.lp, c.body);
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.err, c.exitCode == 0 ? "" : "Runtime error 160\n" + c.why + hint + "\n");
        EXPECT_LT(ending.seconds, 5.0) << "the answer time is 0.3 s";
    }
}
