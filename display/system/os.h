// The operating-system calls that can fail in ways the program must handle,
// behind one table: in-process tests swap an entry to make a call fail
// (EINTR, EAGAIN, EPIPE, ENOSPC, ...) without a real fault. Everything else
// of the platform layer makes these calls only through os::calls.
#pragma once

#include "system/outcome.h"

#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>

namespace os {

struct Calls {
    ssize_t (*read)(int fd, void* data, std::size_t size);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
    int (*spawn)(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
    pid_t (*waitpid)(pid_t pid, int* status, int options);
    int (*rename)(const char* from, const char* to);
    // Renames without replacing a file of the new name: EEXIST where there is one.
    int (*renameNoReplace)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The calls in use: the system's own unless a test has swapped some.
extern Calls calls;
// The system's own calls, for a test to put back.
extern const Calls systemCalls;

// Calls `call` again for as long as a signal interrupts it (EINTR).
template <typename Call> auto retry(Call call) -> decltype(call()) {
    for (;;) {
        auto result = call();
        if (!(result == -1 && errno == EINTR)) {
            return result;
        }
    }
}

// Writes all of it: interrupted writes are made again and a descriptor left
// non-blocking is waited for. Safe in a signal handler.
Outcome writeAll(int fd, const void* data, std::size_t size);

} // namespace os
