// The desktop's print back end: each job is one run of the print service's
// standard lp command, its table written to lp's standard input. A job is
// taken when lp has read all of it and ended with 0.
#include "printer/backend.h"
#include "printer/test_seams.h"

#include "system/lasting.h"
#include "system/os.h"
#include "text/utf8.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// No write to the print service and no wait for it takes longer.
constexpr int printServiceAnswerMs = 30'000;
constexpr const char* noAnswer = "the print service did not answer";
constexpr const char* notStarted = "the printer command lp could not be started";
// Every reason of a failed job ends with the way round a machine without a
// printer.
constexpr std::string_view printToHint = " (--print-to=FOLDER saves the tables as files)";
constexpr const char* notTaken = "the print service did not take the printed text";
constexpr const char* stoppedTaking = "the printer command lp stopped taking the printed text";
// Of what lp says on its standard error, the first line is kept, this long at most.
constexpr std::size_t saidLimit = 200;

Outcome jobFailed(std::string reason) {
    return Outcome::because(reason.append(printToHint));
}

int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

struct LpJob {
    int fd = -1;          // lp's standard input
    int unread = -1;      // the read end of lp's standard input: what lp left unread
    int errors = -1;      // lp's standard error, read without blocking
    pid_t pid = -1;       // the lp process; -1 once it has ended
    bool reaped = false;  // lp's end was waited for already, as `status` says
    int status = 0;       // its wait status then
    std::string said;     // the first line of lp's standard error, so far
    bool saidAll = false; // that line is whole (or at its limit): the rest is dropped
    Outcome end;          // how the job ended, once lp is gone
};

class LpBackend final : public PrintBackend {
  public:
    int start(std::string_view table, Outcome& status) override;
    Outcome send(int job, std::string_view text) override;
    Outcome finish(int job, std::string_view rest, void (*meanwhile)()) override;

    int answerTimeoutMs = printServiceAnswerMs;

  private:
    enum class Sent { all, failed, unanswered };
    Sent sendAll(LpJob& job, std::string_view text) const;
    int waitForClient(LpJob& job, void (*meanwhile)()) const;
    static pid_t reap(LpJob& job);
    static bool clientEnded(LpJob& job);
    static void readErrors(LpJob& job);
    static bool readAll(const LpJob& job);
    static void closeJob(LpJob& job);
    static void endStuckClient(LpJob& job);
    static Outcome failure(LpJob& job, const char* why);

    std::vector<LpJob> jobs_;
};

LpBackend& lp() {
    return lasting<LpBackend>();
}

// Starts lp with pipes as its standard input and error; its standard output
// goes nowhere. It runs in a process group of its own, so that an interrupt
// typed at the terminal does not cancel what was already sent.
int LpBackend::start(std::string_view /*table*/, Outcome& status) {
    int pipeFds[2];
    int errorFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        status = jobFailed(notStarted);
        return -1;
    }
    if (::pipe2(errorFds, O_CLOEXEC) != 0) {
        os::calls.close(pipeFds[0]);
        os::calls.close(pipeFds[1]);
        status = jobFailed(notStarted);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorFds[1], 2);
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
    os::calls.close(errorFds[1]);
    if (result != 0) {
        os::calls.close(pipeFds[0]);
        os::calls.close(pipeFds[1]);
        os::calls.close(errorFds[0]);
        status = jobFailed(notStarted);
        return -1;
    }
    // Writes never block: a print service that stops reading is waited for
    // with a limit, and what lp says meanwhile is read as it comes.
    ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(errorFds[0], F_SETFL, ::fcntl(errorFds[0], F_GETFL) | O_NONBLOCK);
    // The read end stays open here (closed in every other program started,
    // as opened), so that what lp leaves unread can be told once it has ended.
    LpJob job;
    job.fd = pipeFds[1];
    job.unread = pipeFds[0];
    job.errors = errorFds[0];
    job.pid = pid;
    jobs_.push_back(std::move(job));
    return static_cast<int>(jobs_.size() - 1);
}

// Reads what lp has said on its standard error so far, without blocking: the
// first line is kept, the rest dropped, so that lp never waits on a full pipe.
// At most a pipe's worth a call, so that an lp that never stops saying things
// still meets the answer time.
void LpBackend::readErrors(LpJob& job) {
    char buffer[4096];
    for (int reads = 0; reads < 16 && job.errors >= 0; ++reads) {
        const ssize_t n =
            os::retry([&] { return os::calls.read(job.errors, buffer, sizeof buffer); });
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            os::calls.close(job.errors);
            job.errors = -1;
            return;
        }
        for (ssize_t i = 0; i < n && !job.saidAll; ++i) {
            if (buffer[i] == '\n') {
                job.saidAll = true;
            } else if (job.said.size() < saidLimit * 4) {
                job.said += buffer[i];
            }
        }
    }
}

// The job's failure, once it is over, with lp's own reason where it said one:
// its first line, as valid UTF-8 without control characters, at most
// saidLimit characters.
Outcome LpBackend::failure(LpJob& job, const char* why) {
    readErrors(job);
    std::string_view line = job.said;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    const std::string said = printableUtf8(line, saidLimit);
    closeJob(job); // the job is over
    return jobFailed(said.empty() ? std::string(why) : std::string(why) + ": " + said);
}

// Ends a print service that did not answer: lp and whatever it started.
void LpBackend::endStuckClient(LpJob& job) {
    if (!job.reaped) {
        ::kill(-job.pid, SIGKILL);
        ::kill(job.pid, SIGKILL);
        os::retry([&] { return os::calls.waitpid(job.pid, nullptr, 0); });
    }
    job.pid = -1;
    if (job.fd >= 0) {
        os::calls.close(job.fd);
        job.fd = -1;
    }
}

// lp's end, without waiting for it: its pid once it has ended (the job then
// keeps its wait status), 0 while it runs, -1 where it cannot be waited for.
pid_t LpBackend::reap(LpJob& job) {
    if (job.reaped) {
        return job.pid;
    }
    int status = 0;
    const pid_t r = os::retry([&] { return os::calls.waitpid(job.pid, &status, WNOHANG); });
    if (r == job.pid) {
        job.reaped = true;
        job.status = status;
    }
    return r;
}

// Whether lp has ended, without waiting; its status is kept. Where it cannot
// be waited for (ECHILD), the end of its standard error tells.
bool LpBackend::clientEnded(LpJob& job) {
    const pid_t r = reap(job);
    return job.reaped || (r < 0 && job.errors < 0);
}

// Whether lp read all that was written to it: nothing is left in its pipe.
bool LpBackend::readAll(const LpJob& job) {
    int left = 0;
    return job.unread >= 0 && ::ioctl(job.unread, FIONREAD, &left) == 0 && left == 0;
}

// The descriptors of a job that is over.
void LpBackend::closeJob(LpJob& job) {
    for (int* fd : {&job.fd, &job.unread, &job.errors}) {
        if (*fd >= 0) {
            os::calls.close(*fd);
            *fd = -1;
        }
    }
}

// Writes all of `text` to lp, waiting at most the answer time for it to take
// more each time its pipe is full; what lp says meanwhile is read. The pipe
// has a reader as long as the job lasts (LpJob::unread), so an lp that has
// ended is seen by its end, not by a failing write.
LpBackend::Sent LpBackend::sendAll(LpJob& job, std::string_view text) const {
    // How often an lp that may have ended is looked at while its pipe is full.
    constexpr int64_t lookMs = 20;
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t n = os::retry([&] { return os::calls.write(job.fd, data, size); });
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int64_t deadline = nowMs() + answerTimeoutMs;
            for (;;) {
                pollfd ready[2] = {{job.fd, POLLOUT, 0}, {job.errors, POLLIN, 0}};
                const int r = os::retry([&] {
                    return os::calls.poll(
                        ready, job.errors >= 0 ? 2 : 1,
                        static_cast<int>(std::clamp<int64_t>(deadline - nowMs(), 0, lookMs)));
                });
                if (r < 0 || (r > 0 && ready[0].revents != 0)) {
                    break;
                }
                if (r > 0) {
                    readErrors(job);
                }
                if (clientEnded(job)) {
                    return Sent::failed; // it stopped reading: its end
                }
                if (nowMs() >= deadline) {
                    return Sent::unanswered;
                }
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

// Waits for lp to end, at most the answer time, reading what it says and
// calling `meanwhile` (where given) every few milliseconds; its wait status,
// -1 when it did not end in time, -2 when it cannot be waited for.
int LpBackend::waitForClient(LpJob& job, void (*meanwhile)()) const {
    const int64_t deadline = nowMs() + answerTimeoutMs;
    for (;;) {
        const pid_t r = reap(job);
        if (job.reaped || r < 0) {
            job.pid = -1;
            job.reaped = true;
            readErrors(job);                // what it said before its end
            return r < 0 ? -2 : job.status; // ECHILD: nothing to wait for is no success
        }
        if (nowMs() >= deadline) {
            return -1;
        }
        if (meanwhile != nullptr) {
            meanwhile();
        }
        pollfd said{job.errors, POLLIN, 0};
        if (job.errors >= 0 && os::retry([&] { return os::calls.poll(&said, 1, 5); }) > 0) {
            readErrors(job);
        } else if (job.errors < 0) {
            timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

Outcome LpBackend::send(int job, std::string_view text) {
    LpJob& lpJob = jobs_[static_cast<std::size_t>(job)];
    if (lpJob.pid < 0) {
        return lpJob.end;
    }
    const Sent sent = sendAll(lpJob, text);
    if (sent == Sent::unanswered) {
        endStuckClient(lpJob);
        lpJob.end = failure(lpJob, noAnswer);
        return lpJob.end;
    }
    if (sent == Sent::failed) {
        // lp stopped reading: its end, and what it said before it
        os::calls.close(lpJob.fd);
        lpJob.fd = -1;
        if (waitForClient(lpJob, nullptr) == -1) {
            endStuckClient(lpJob);
        }
        lpJob.end = failure(lpJob, stoppedTaking);
        return lpJob.end;
    }
    return {};
}

// The job's end: lp's input ends, and lp has the answer time to end with 0,
// having read all of it.
Outcome LpBackend::finish(int job, std::string_view rest, void (*meanwhile)()) {
    LpJob& lpJob = jobs_[static_cast<std::size_t>(job)];
    if (lpJob.pid < 0) {
        return lpJob.end;
    }
    const Sent sent = sendAll(lpJob, rest);
    if (sent == Sent::unanswered) {
        endStuckClient(lpJob);
        return failure(lpJob, noAnswer);
    }
    os::calls.close(lpJob.fd);
    lpJob.fd = -1;
    const int status = waitForClient(lpJob, meanwhile);
    if (status == -1) {
        endStuckClient(lpJob);
        return failure(lpJob, sent == Sent::failed ? notTaken : noAnswer);
    }
    if (sent == Sent::failed || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !readAll(lpJob)) {
        return failure(lpJob, notTaken);
    }
    closeJob(lpJob);
    return {};
}

} // namespace

PrintBackend& lpPrintBackend() {
    return lp();
}

namespace test_seams {

void setPrintAnswerTimeoutMs(int timeoutMs) {
    lp().answerTimeoutMs = timeoutMs;
}

} // namespace test_seams
