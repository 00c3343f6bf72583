/*
 * Prints text by piping it to an lp process, one process for each opened channel. Text gathers in
 * the channel's pending buffer and goes down the pipe when a line is ended. Opened channels are
 * remembered in a shared list, which the exit hook walks to flush what is left, close the pipes
 * and wait for each lp. A channel must be opened with rewritePrinter before a line is ended on it.
 */
#include "printer.h"

#include "console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int printerError = 160;

// Holds plain pointers without owning them, so a channel must stay alive until closeAllPrinters
// has run.
std::vector<PrinterChannel*> openChannels;

[[noreturn]] void printerFailed(std::string_view why) {
    runtimeError(printerError, why);
}

// Starts lp with the channel's pipe as its standard input. lp's own messages go
// nowhere; it runs in a process group of its own, so that an interrupt typed at
// the terminal does not cancel what was already sent.
bool startLp(PrinterChannel& channel) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe's write end out of lp, which would otherwise never see its
    // input end; the copy made on descriptor 0 does not carry the flag.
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
    // Ignored signals stay ignored across an exec, so these are put back to their default action
    // for lp.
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
    channel.fd = pipeFds[1];
    channel.pid = pid;
    return true;
}

void sendLine(PrinterChannel& channel) {
    if (channel.broken) {
        printerFailed("the printer command lp could not be started");
    }
    const char* data = channel.pending.data();
    std::size_t size = channel.pending.size();
    while (size > 0) {
        // A write may take only part of the text: of 82 bytes with 50 taken, data moves on by 50
        // and 32 remain for the next round.
        ssize_t n = ::write(channel.fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            printerFailed("the printer command lp stopped taking the printed text");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    channel.pending.clear();
}

// At the program's end the jobs are handed over; a failure turns a normal end
// into run-time error 160.
int closeAtEnd(int exitCode) {
    // The close comes first in the test, so it runs whatever the exit code is; an exit code of 1
    // stays 1 even when a job fails.
    if (closeAllPrinters() != 0 && exitCode == 0) {
        reportRuntimeError(printerError, "the print service did not take the printed text");
        return printerError;
    }
    return exitCode;
}

} // namespace

void rewritePrinter(PrinterChannel& channel, std::string_view device) {
    (void)device; // "prn" is the only device the programs open
    static bool endRegistered = false;
    if (!endRegistered) {
        addExitHook(closeAtEnd);
        endRegistered = true;
    }
    channel.pending.clear();
    channel.open = true;
    // A failed start is only noted here; the run-time error comes when the first line is ended, or
    // at the close.
    channel.broken = !startLp(channel);
    openChannels.push_back(&channel);
}

void printerWrite(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
}

void printerWriteInt(PrinterChannel& channel, long value, int width) {
    appendInt(channel.pending, value, width);
}

void printerWriteLine(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
    channel.pending += "\r\n";
    sendLine(channel);
}

int closeAllPrinters() {
    int result = 0;
    for (PrinterChannel* channel : openChannels) {
        if (!channel->open) {
            continue;
        }
        // Cleared before the work, so a repeated call passes over this channel.
        channel->open = false;
        if (channel->broken) {
            result = printerError;
            continue;
        }
        if (!channel->pending.empty()) {
            // text after the last line end still belongs to the job
            const std::string& rest = channel->pending;
            if (::write(channel->fd, rest.data(), rest.size()) < 0) {
                result = printerError;
            }
        }
        ::close(channel->fd);
        // The pipe is closed before this wait because lp reads until its input ends. An lp killed
        // by a signal counts as failed, like one with a nonzero exit status.
        int status = 0;
        while (::waitpid(channel->pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result = printerError;
        }
    }
    openChannels.clear();
    return result;
}
