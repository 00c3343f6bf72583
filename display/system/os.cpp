/*
 * Fills the table of system calls and writes whole buffers through it. writeAll reaches write and
 * poll through calls, so that a swapped entry takes effect at the next call, while systemCalls
 * stays constant.
 */
#include "system/os.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int systemRenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only EINVAL and ENOSYS lead on to the hard link; any other error, such as EEXIST for a name
    // already taken, is the answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
#endif
    // A file system without renameat2: a hard link never replaces either.
    if (::link(from, to) != 0) {
        return -1;
    }
    ::unlink(from);
    return 0;
}

// The system's open is variadic, so its address does not fit the table's three-argument pointer;
// this wrapper does.
int systemOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

#ifdef __EMSCRIPTEN__
// A page starts no programs.
int systemSpawn(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                char* const[], char* const[]) {
    // posix_spawnp returns its error number instead of setting errno, and so does this.
    return ENOSYS;
}
#else
constexpr auto systemSpawn = ::posix_spawnp;
#endif

} // namespace

namespace os {

constexpr Calls systemCalls = {
    .read = ::read,
    .write = ::write,
    .open = systemOpen,
    .close = ::close,
    .poll = ::poll,
    .spawn = systemSpawn,
    .waitpid = ::waitpid,
    .rename = ::rename,
    .renameNoReplace = systemRenameNoReplace,
    .unlink = ::unlink,
};
constinit Calls calls = systemCalls;

Outcome writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = retry([&] { return calls.write(fd, bytes, size); });
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // left non-blocking by whoever opened it: wait until it takes more
                pollfd ready{fd, POLLOUT, 0};
                // The result of poll goes unread: the write made again reports an error itself.
                retry([&] { return calls.poll(&ready, 1, -1); });
                continue;
            }
            return Outcome::fromErrno(errno);
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

} // namespace os
