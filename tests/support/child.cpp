/*
 * Forks a process that runs a given function, joined to the test by three pipes or by one
 * pseudo-terminal. The constructor makes the channels and forks; the child goes on into startBody
 * and ends there, while the parent keeps its ends in in_, out_ and err_, where -1 means closed.
 * What the child writes gathers in result_, so finish returns what waitFor had already read as
 * well. finish feeds the input, drains the output, reaps the process and sets pid_ to -1, which
 * leaves the destructor nothing to kill.
 */
#include "child.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    // Cut to whole milliseconds: 0.25 gives 250, while 0.0004 gives 0, a deadline that has passed
    // at once.
    return Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Not below 0, since poll takes a negative timeout as no limit.
    return left < 0 ? 0 : static_cast<int>(left);
}

// The -1 makes a second call harmless: the number may by then belong to another open file.
void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// In the child: `path` opened as descriptor `fd`, or the child ends.
void openAs(int fd, const std::string& path, int flags) {
    const int opened = ::open(path.c_str(), flags, 0644);
    if (opened < 0) {
        ::_exit(126);
    }
    ::dup2(opened, fd);
    ::close(opened);
}

// In the child, after its standard descriptors are in place.
[[noreturn]] void startBody(const std::function<void()>& body, const RunOptions& options) {
    if (!options.stdinFile.empty()) {
        openAs(0, options.stdinFile, O_RDONLY);
    }
    if (!options.stdoutFile.empty()) {
        openAs(1, options.stdoutFile, O_WRONLY | O_CREAT | O_TRUNC);
    }
    if (options.closeStdout) {
        ::close(1);
    }
    if (options.closeStderr) {
        ::close(2);
    }
    for (const auto& [name, value] : options.env) {
        if (value == unsetVariable) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // The folder changes only after the files above are opened, so a relative stdinFile or
    // stdoutFile counts from the test's folder, while a relative program path run by the body
    // counts from workDir.
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) {
        ::_exit(126);
    }
    ::signal(SIGPIPE, SIG_DFL);
    try {
        body();
    } catch (...) {
        ::_exit(125);
    }
    // _exit skips the exit handlers and static destructors copied from the test, and the writing
    // out of stdio buffers with them, so what the body printed through stdio is flushed here.
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

Child::Child(const std::function<void()>& body, const RunOptions& options)
    : timeoutSeconds_(options.timeoutSeconds) {
    // A child that has gone must not end the test when it is written to.
    ::signal(SIGPIPE, SIG_IGN);
    if (options.terminal) {
        pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (pid_ < 0) {
            throw std::runtime_error("forkpty");
        }
        if (pid_ == 0) {
            startBody(body, options);
        }
        // One descriptor under three names: it must be closed only once, through terminal_. err_
        // stays -1, as errors show on the terminal too.
        in_ = terminal_;
        out_ = terminal_;
        return;
    }
    int in[2], out[2], err[2];
    // With O_CLOEXEC a program started from another child does not inherit these ends and hold a
    // pipe open. The copies dup2 makes on 0, 1 and 2 do not carry the flag, so they outlast an
    // exec.
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) {
        throw std::runtime_error("pipe");
    }
    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork");
    }
    if (pid_ == 0) {
        // Where the test runs with a standard descriptor closed, a pipe may
        // have taken its number: each end moves above them first.
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) {
            // If in[0] were 0, dup2(in[0], 0) would do nothing and the closing loop below would
            // then shut the child's input. F_DUPFD picks the lowest free number from 3 up; the low
            // original needs no close, because the three dup2 calls replace 0, 1 and 2.
            if (*fd <= 2) {
                *fd = ::fcntl(*fd, F_DUPFD, 3);
            }
        }
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // A child that kept in[1] would hold its own input open and never read an end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
            ::close(fd);
        }
        startBody(body, options);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The child's ends are closed in the parent by now; otherwise reading out_ and err_ would not
    // reach the end when the child closes its side.
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (options.closeStdin) {
        closeInput();
    }
}

Child::~Child() {
    // The check matters: kill with -1 would signal each process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ < 0) {
        closeFd(in_);
        closeFd(out_);
    }
    closeFd(err_);
    closeFd(terminal_);
}

// A write may take only part of the text, so the rest is tried again, also after EINTR. On false,
// some of the text may already have gone.
bool Child::send(std::string_view text) {
    while (!text.empty()) {
        if (in_ < 0) {
            return false;
        }
        const ssize_t n = ::write(in_, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd fd{in_, POLLOUT, 0};
            ::poll(&fd, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            return false; // it no longer reads
        }
    }
    return true;
}

void Child::closeInput() {
    if (terminal_ < 0) {
        closeFd(in_);
    }
}

// Reads what is there into `sink`; false (and `fd` closed, but for the
// terminal) once the child has closed its side.
bool Child::readInto(int& fd, std::string& sink) {
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
        sink.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    // Nothing to read yet is not the end, so the descriptor stays open.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return true;
    }
    // On Linux the master of a pseudo-terminal tells the end by a failed read (EIO), not by 0
    // bytes, so both lead here.
    if (fd == terminal_) {
        fd = -1; // the terminal stays open for its modes
    } else {
        closeFd(fd);
    }
    return false;
}

bool Child::waitFor(std::string_view text, double seconds) {
    const auto deadline = after(seconds);
    // The search covers the output from its very start: a text that was already shown is found at
    // once, without waiting for it to appear again.
    while (result_.out.find(text) == std::string::npos) {
        if (out_ < 0 || Clock::now() >= deadline) {
            return false;
        }
        pollfd fd{out_, POLLIN, 0};
        if (::poll(&fd, 1, std::min(10, millisecondsUntil(deadline))) > 0) {
            readInto(out_, result_.out);
        }
    }
    return true;
}

RunResult Child::finish(const std::string& input) {
    std::size_t written = 0;
    // Without O_NONBLOCK a long input could block this process in write while the child blocks on
    // its full output pipe, and neither would go on.
    if (in_ >= 0) {
        ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
    }
    if (input.empty()) {
        closeInput();
    }
    // -1 once there is nothing left to write. It is separate from in_ because a terminal stays
    // open after the input, and polling it for POLLOUT would keep waking the loop.
    int in = input.empty() ? -1 : in_;
    const auto deadline = after(timeoutSeconds_);
    while (out_ >= 0 || err_ >= 0) {
        pollfd fds[3];
        int n = 0;
        if (out_ >= 0) {
            fds[n++] = {out_, POLLIN, 0};
        }
        if (err_ >= 0) {
            fds[n++] = {err_, POLLIN, 0};
        }
        if (in >= 0) {
            fds[n++] = {in, POLLOUT, 0};
        }
        const int left = millisecondsUntil(deadline);
        if (left <= 0) {
            result_.timedOut = true;
            ::kill(pid_, SIGKILL);
            break;
        }
        // After EINTR the revents are still 0, so the loop below does nothing and the descriptors
        // are polled again with the time that is left.
        if (::poll(fds, static_cast<nfds_t>(n), left) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            // On a terminal `in` and out_ are the same number, so the events asked for tell the
            // two entries apart.
            if (fds[i].fd == in && fds[i].events == POLLOUT) {
                const ssize_t w = ::write(in, input.data() + written, input.size() - written);
                if (w > 0) {
                    written += static_cast<std::size_t>(w);
                }
                if (w < 0 && errno != EAGAIN && errno != EINTR) {
                    // Counting the input as written ends the feeding, but the output is still
                    // collected.
                    written = input.size(); // it no longer reads
                }
                if (written >= input.size()) {
                    in = -1;
                    closeInput();
                }
            } else if (fds[i].fd == out_) {
                readInto(out_, result_.out);
            } else if (fds[i].fd == err_) {
                readInto(err_, result_.err);
            }
        }
    }
    closeInput();
    if (terminal_ < 0) {
        closeFd(out_);
    }
    out_ = -1;
    closeFd(err_);
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    result_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // An exit with 3 gives exitCode 3 and signal 0; a death by SIGKILL (9) gives exitCode 137 and
    // signal 9.
    result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result_.maxRssKb = usage.ru_maxrss;
    return result_;
}

RunResult runInChild(const std::function<void()>& body, const std::string& input,
                     const RunOptions& options) {
    Child child(body, options);
    return child.finish(input);
}

void execProgram(const std::vector<std::string>& argv) {
    // The pointers lead into the strings of argv, which must stay unchanged until execvp; the null
    // added last marks the end of the list.
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}
