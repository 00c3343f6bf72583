// What every picture floor does besides encoding: the run's transcript to
// standard output, and each file written whole under a temporary name, then
// put in place, as the programs write their snapshots.
#pragma once

#include "picture_bundle.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace floor_files {

// All of `size` bytes to the descriptor; false on an error.
inline bool writeAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd, at, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        at += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// The file `path` to standard output; false when it cannot be read or written.
inline bool copyToStdout(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (ssize_t got; ok && (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        ok = got > 0 && writeAll(1, buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ok;
}

// The name of the run's file `n` (from 1) in `folder`: folder/0001.png.
inline std::string fileName(const std::string& folder, std::size_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04zu.png", n);
    return folder + name;
}

// `bytes` as the file `path`: written under a temporary name beside it, then
// renamed into place. False, with a message on standard error, on a failure.
inline bool writeFile(const std::string& path, const void* bytes, std::size_t size) {
    const std::size_t slash = path.rfind('/');
    std::string temporary = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "cannot create %s: %s\n", temporary.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes, size);
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The run's files written in order into `folder`, each with the bytes that
// `encode(rows, bytes)` makes of its picture (false: a failure, said
// already). With `once` each distinct picture is encoded only for its first
// file, its bytes kept for the others. False on the first failure.
template <typename Encode>
bool writePictures(const PictureBundle& bundle, const std::string& folder, bool once,
                   Encode encode) {
    std::vector<std::vector<uint8_t>> encoded(bundle.pictures.size());
    std::vector<uint8_t> scratch;
    for (std::size_t i = 0; i < bundle.files.size(); ++i) {
        const uint32_t picture = bundle.files[i];
        std::vector<uint8_t>& bytes = once ? encoded[picture] : scratch;
        if ((!once || bytes.empty()) && !encode(bundle.pictures[picture], bytes)) {
            return false;
        }
        if (!writeFile(fileName(folder, i + 1), bytes.data(), bytes.size())) {
            return false;
        }
    }
    return true;
}

} // namespace floor_files
