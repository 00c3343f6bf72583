// The desktop's print back end: each job is one run of the print service's
// standard lp command, its table written to lp's standard input.
#include "printer/backend.h"
#include "printer/printer_timeout.h"

#include "system/lasting.h"
#include "system/os.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// No write to the print service and no wait for it takes longer.
constexpr int printServiceAnswerMs = 30'000;
constexpr const char* noAnswer = "the print service did not answer";
constexpr const char* notStarted = "the printer command lp could not be started";
constexpr const char* notTaken = "the print service did not take the printed text";

int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

struct LpJob {
    int fd = -1;    // lp's standard input
    pid_t pid = -1; // the lp process
};

class LpBackend final : public PrintBackend {
  public:
    int start(std::string_view table, Outcome& status) override;
    Outcome send(int job, std::string_view text) override;
    Outcome finish(int job, std::string_view rest) override;

    int answerTimeoutMs = printServiceAnswerMs;

  private:
    enum class Sent { all, failed, unanswered };
    Sent sendAll(LpJob& job, std::string_view text) const;
    int waitForClient(pid_t pid) const;
    static void endStuckClient(LpJob& job);

    std::vector<LpJob> jobs_;
};

LpBackend& lp() {
    return lasting<LpBackend>();
}

// Starts lp with a pipe as its standard input. lp's own messages go nowhere;
// it runs in a process group of its own, so that an interrupt typed at the
// terminal does not cancel what was already sent.
int LpBackend::start(std::string_view /*table*/, Outcome& status) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        status = Outcome::because(notStarted);
        return -1;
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
    const int result = os::calls.spawn(&pid, "lp", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    os::calls.close(pipeFds[0]);
    if (result != 0) {
        os::calls.close(pipeFds[1]);
        status = Outcome::because(notStarted);
        return -1;
    }
    // Writes never block: a print service that stops reading is waited for
    // with a limit.
    ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
    jobs_.push_back({pipeFds[1], pid});
    return static_cast<int>(jobs_.size() - 1);
}

// Ends a print service that did not answer: lp and whatever it started.
void LpBackend::endStuckClient(LpJob& job) {
    ::kill(-job.pid, SIGKILL);
    ::kill(job.pid, SIGKILL);
    os::retry([&] { return os::calls.waitpid(job.pid, nullptr, 0); });
    if (job.fd >= 0) {
        os::calls.close(job.fd);
        job.fd = -1;
    }
}

// Writes all of `text` to lp, waiting at most the answer time for it to take
// more each time its pipe is full.
LpBackend::Sent LpBackend::sendAll(LpJob& job, std::string_view text) const {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t n = os::retry([&] { return os::calls.write(job.fd, data, size); });
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{job.fd, POLLOUT, 0};
            const int64_t deadline = nowMs() + answerTimeoutMs;
            const int r = os::retry([&] {
                return os::calls.poll(&ready, 1,
                                      static_cast<int>(std::max<int64_t>(deadline - nowMs(), 0)));
            });
            if (r == 0) {
                return Sent::unanswered;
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

// Waits for lp to end, at most the answer time; its wait status, -1 when it
// did not end in time, -2 when it cannot be waited for.
int LpBackend::waitForClient(pid_t pid) const {
    const int64_t deadline = nowMs() + answerTimeoutMs;
    for (;;) {
        int status = 0;
        const pid_t r = os::retry([&] { return os::calls.waitpid(pid, &status, WNOHANG); });
        if (r == pid) {
            return status;
        }
        if (r < 0) {
            return -2; // ECHILD: nothing to wait for is no success
        }
        if (nowMs() >= deadline) {
            return -1;
        }
        timespec pause{0, 5'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

Outcome LpBackend::send(int job, std::string_view text) {
    LpJob& lpJob = jobs_[static_cast<std::size_t>(job)];
    const Sent sent = sendAll(lpJob, text);
    if (sent == Sent::unanswered) {
        endStuckClient(lpJob);
        return Outcome::because(noAnswer);
    }
    if (sent == Sent::failed) {
        return Outcome::because("the printer command lp stopped taking the printed text");
    }
    return {};
}

Outcome LpBackend::finish(int job, std::string_view rest) {
    LpJob& lpJob = jobs_[static_cast<std::size_t>(job)];
    Outcome result;
    const Sent sent = sendAll(lpJob, rest);
    if (sent == Sent::unanswered) {
        endStuckClient(lpJob);
        return Outcome::because(noAnswer);
    }
    if (sent == Sent::failed) {
        result = Outcome::because(notTaken);
    }
    os::calls.close(lpJob.fd);
    lpJob.fd = -1;
    const int status = waitForClient(lpJob.pid);
    if (status == -1) {
        endStuckClient(lpJob);
        return result.ok() ? Outcome::because(noAnswer) : result;
    }
    if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return result.ok() ? Outcome::because(notTaken) : result;
    }
    return result;
}

} // namespace

PrintBackend& lpPrintBackend() {
    return lp();
}

namespace printer_detail {

void setAnswerTimeoutMs(int timeoutMs) {
    lp().answerTimeoutMs = timeoutMs;
}

} // namespace printer_detail
