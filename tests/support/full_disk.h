// OS calls that fail as a full file system fails them (ENOSPC), for the
// OS-call seam (system/os.h): a file that cannot be made, bytes that do not
// fit, a failure told only at close (as NFS tells a write that failed), a
// name that cannot be put in place. Standard input, output and error are not
// on the full file system: a report written there goes out.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

namespace full_disk {

inline int open(const char*, int, mode_t) {
    errno = ENOSPC;
    return -1;
}

inline ssize_t write(int fd, const void* data, std::size_t size) {
    if (fd <= 2) {
        return ::write(fd, data, size);
    }
    errno = ENOSPC;
    return -1;
}

// The writes that still fit before the file system is full, at most 100
// bytes each; set it before the writes start.
inline int writesBeforeFull = 0;
inline ssize_t writeUntilFull(int fd, const void* data, std::size_t size) {
    if (fd <= 2) {
        return ::write(fd, data, size);
    }
    if (writesBeforeFull-- > 0) {
        return ::write(fd, data, std::min<std::size_t>(size, 100));
    }
    errno = ENOSPC;
    return -1;
}

inline int close(int fd) {
    ::close(fd);
    if (fd <= 2) {
        return 0;
    }
    errno = ENOSPC;
    return -1;
}

inline int rename(const char*, const char*) {
    errno = ENOSPC;
    return -1;
}

} // namespace full_disk
