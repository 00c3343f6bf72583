#include "printer/printer.h"

#include "console/console.h"
#include "printer/backend.h"
#include "printer/printer_timeout.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int printerError = 160;
// No write to the print service and no wait for it takes longer.
constexpr int printServiceAnswerMs = 30'000;
int answerTimeoutMs = printServiceAnswerMs;
constexpr const char* noAnswer = "the print service did not answer";

std::vector<PrinterChannel*> openChannels;

[[noreturn]] void printerFailed(std::string_view why) {
    runtimeError(printerError, why);
}

// Starts lp with the channel's pipe as its standard input. lp's own messages go
// nowhere; it runs in a process group of its own, so that an interrupt typed at
// the terminal does not cancel what was already sent.
bool startLp(PrinterChannel& channel) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    char name[] = "lp";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    int result = ::posix_spawnp(&pid, "lp", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[0]);
    if (result != 0) {
        ::close(pipeFds[1]);
        return false;
    }
    // Writes never block: a print service that stops reading is waited for
    // with a limit.
    ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
    channel.fd = pipeFds[1];
    channel.pid = pid;
    return true;
}

int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Ends a print service that did not answer: lp and whatever it started.
void endStuckClient(PrinterChannel& channel) {
    ::kill(-channel.pid, SIGKILL);
    ::kill(channel.pid, SIGKILL);
    while (::waitpid(channel.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (channel.fd >= 0) {
        ::close(channel.fd);
        channel.fd = -1;
    }
    channel.open = false;
}

enum class Sent { all, failed, noAnswer };

// Writes all of `text` to lp, waiting at most the answer time for it to take
// more each time its pipe is full.
Sent sendAll(PrinterChannel& channel, std::string_view text) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        ssize_t n = ::write(channel.fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{channel.fd, POLLOUT, 0};
            const int64_t deadline = nowMs() + answerTimeoutMs;
            int r = 0;
            while ((r = ::poll(&ready, 1,
                               static_cast<int>(std::max<int64_t>(deadline - nowMs(), 0)))) < 0 &&
                   errno == EINTR) {
            }
            if (r == 0) {
                return Sent::noAnswer;
            }
            continue;
        }
        if (n < 0) {
            return Sent::failed;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return Sent::all;
}

// Waits for lp to end, at most the answer time; its wait status, or -1 when
// it did not end in time or cannot be waited for.
int waitForClient(pid_t pid) {
    const int64_t deadline = nowMs() + answerTimeoutMs;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return status;
        }
        if (r < 0 && errno != EINTR) {
            return -2; // ECHILD: nothing to wait for is no success
        }
        if (nowMs() >= deadline) {
            return -1;
        }
        timespec pause{0, 5'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

void sendLine(PrinterChannel& channel) {
    if (channel.broken) {
        printerFailed("the printer command lp could not be started");
    }
    const Sent sent = sendAll(channel, channel.pending);
    if (sent == Sent::noAnswer) {
        endStuckClient(channel);
        printerFailed(noAnswer);
    }
    if (sent == Sent::failed) {
        printerFailed("the printer command lp stopped taking the printed text");
    }
    channel.pending.clear();
}

// At the program's end the jobs are handed over; a failure turns a normal end
// into run-time error 160.
int closeAtEnd(int exitCode) {
    std::string why;
    if (closeAllPrinters(&why) != 0 && exitCode == 0) {
        reportRuntimeError(printerError, why);
        return printerError;
    }
    return exitCode;
}

} // namespace

void printerSendLine(PrinterChannel& channel) {
    sendLine(channel);
}

void rewritePrinter(PrinterChannel& channel, std::string_view device) {
    (void)device; // "prn" is the only device the programs open
    addExitHook(closeAtEnd);
    channel.pending.clear();
    channel.open = true;
    channel.broken = !startLp(channel);
    openChannels.push_back(&channel);
}

int closeAllPrinters(std::string* why) {
    int result = 0;
    auto fail = [&](const char* reason) {
        if (result == 0 && why != nullptr) {
            *why = reason;
        }
        result = printerError;
    };
    for (PrinterChannel* channel : openChannels) {
        if (!channel->open) {
            continue;
        }
        channel->open = false;
        if (channel->broken) {
            fail("the printer command lp could not be started");
            continue;
        }
        // text after the last line end still belongs to the job
        const Sent sent = sendAll(*channel, channel->pending);
        if (sent == Sent::noAnswer) {
            endStuckClient(*channel);
            fail(noAnswer);
            continue;
        }
        if (sent == Sent::failed) {
            fail("the print service did not take the printed text");
        }
        ::close(channel->fd);
        channel->fd = -1;
        const int status = waitForClient(channel->pid);
        if (status == -1) {
            endStuckClient(*channel);
            fail(noAnswer);
        } else if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail("the print service did not take the printed text");
        }
    }
    openChannels.clear();
    return result;
}

namespace printer_detail {

void setAnswerTimeoutMs(int timeoutMs) {
    answerTimeoutMs = timeoutMs;
}

} // namespace printer_detail
