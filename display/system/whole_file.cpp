#include "system/whole_file.h"

#include "system/lasting.h"
#include "system/os.h"
#include "system/signals.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct WholeFileState {
    // The temporary file being written, for a signal that ends the program to
    // remove: a copy of its path that the signal handler can read.
    std::array<char, 4096> beingWritten{};
    volatile sig_atomic_t named = 0;
    uint64_t suffixes = 0; // temporary names made so far
};
static_assert(lastsFromLoad<WholeFileState>, "the signal handler removes the file");
WholeFileState& files() {
    return lasting<WholeFileState>();
}

void removeOnSignal() {
    if (files().named != 0) {
        os::calls.unlink(files().beingWritten.data());
    }
}

// With the signals that end the program held: the file is theirs to remove
// from now on (a path too long to keep could not have been created).
void nameForRemoval(const std::string& temporary) {
    if (temporary.size() < files().beingWritten.size()) {
        std::memcpy(files().beingWritten.data(), temporary.c_str(), temporary.size() + 1);
        files().named = 1;
        signals::setCleanup(removeOnSignal);
    }
}

void forgetForRemoval() {
    files().named = 0;
}

// Six letters or digits for a temporary file's name, different on every call.
std::string randomSuffix() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                 (static_cast<uint64_t>(::getpid()) << 42) ^
                 (++files().suffixes * 0x9E3779B97F4A7C15u);
    // splitmix64's finish: every bit of the input moves every bit of the output
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += letters[x % (sizeof letters - 1)];
        x /= sizeof letters - 1;
    }
    return suffix;
}

// A new, empty temporary file beside `path`, as any program's files are
// made (mode 0666 under the umask); its descriptor, or -1.
int createTemporary(const std::string& path, std::string& temporary) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + randomSuffix();
        const int fd = os::retry([&] {
            return os::calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1; // EEXIST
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

std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::tzset(); // localtime_r need not look at TZ itself
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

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

FileWritten writeWholeFile(const std::string& path, const void* data, std::size_t size,
                           Placing placing) {
    FileWritten result;
    std::string temporary;
    int fd = -1;
    {
        // A signal ends the program either before the file is made or with
        // the file named for it to remove.
        const signals::EndingSignalsHeld held;
        fd = createTemporary(path, temporary);
        if (fd >= 0) {
            nameForRemoval(temporary);
        }
    }
    if (fd < 0) {
        result.status = Outcome::fromErrno(errno);
        return result;
    }
    result.status = os::writeAll(fd, data, size);
    if (os::calls.close(fd) != 0 && result.status.ok()) {
        result.status = Outcome::fromErrno(errno);
    }
    // Put in place, or removed, whole before a signal ends the program.
    const signals::EndingSignalsHeld held;
    if (result.status.ok()) {
        result.status = place(temporary, path, placing, result.path);
    }
    if (!result.status.ok()) {
        os::calls.unlink(temporary.c_str());
    }
    forgetForRemoval();
    return result;
}
