#include "present/picture_file.h"

#include "system/os.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A new, empty temporary file beside `path`; its descriptor, or -1.
int createTemporary(const std::string& path, std::string& temporary) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    temporary = folder + "." + name + ".XXXXXX";
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// Puts the written temporary file in place.
Outcome place(const std::string& temporary, const std::string& path, Placing placing,
              std::string& placedAt) {
    if (placing == Placing::replace) {
        // rename replaces a symbolic link of that name, never what it points to
        if (os::calls.rename(temporary.c_str(), path.c_str()) != 0) {
            return Outcome::fromErrno(errno);
        }
        placedAt = path;
        return {};
    }
    for (int n = 1; n < 10'000; ++n) {
        const std::string candidate = numberedName(path, n);
        if (os::calls.renameNoReplace(temporary.c_str(), candidate.c_str()) == 0) {
            placedAt = candidate;
            return {};
        }
        if (errno != EEXIST) {
            return Outcome::fromErrno(errno);
        }
    }
    return Outcome::because("no free name");
}

} // namespace

std::string numberedName(const std::string& path, int n) {
    if (n == 1) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        dot = path.size();
    }
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

PictureWritten writePictureFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                Placing placing) {
    PictureWritten result;
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0) {
        result.status = Outcome::fromErrno(errno);
        return result;
    }
    result.status = os::writeAll(fd, bytes.data(), bytes.size());
    if (os::calls.close(fd) != 0 && result.status.ok()) {
        result.status = Outcome::fromErrno(errno);
    }
    if (result.status.ok()) {
        result.status = place(temporary, path, placing, result.path);
    }
    if (!result.status.ok()) {
        os::calls.unlink(temporary.c_str());
    }
    return result;
}
