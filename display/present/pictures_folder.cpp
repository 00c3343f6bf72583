#include "present/pictures_folder.h"

#include "system/os.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No more of user-dirs.dirs is read: the file is a few lines.
constexpr std::size_t userDirsLimit = 64 * 1024;

// The first userDirsLimit bytes of the file at `path` where it is a regular
// file (or a link to one); "" for anything else, as for a missing file. It is
// opened without blocking, so that a FIFO or a device there never holds the
// program up.
std::string readUserDirs(const std::string& path) {
    const int fd = os::retry(
        [&] { return os::calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0); });
    if (fd < 0) {
        return {};
    }
    std::string text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.resize(userDirsLimit);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n =
                os::retry([&] { return os::calls.read(fd, text.data() + got, text.size() - got); });
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    os::calls.close(fd);
    return text;
}

// "$HOME/Pictures" and "/abs/path" as user-dirs.dirs writes them; "" for
// anything else.
std::string expandHome(std::string_view value, const char* home) {
    if (value.substr(0, 5) == "$HOME") {
        if (home == nullptr || (value.size() > 5 && value[5] != '/')) {
            return {};
        }
        return std::string(home) + std::string(value.substr(5));
    }
    return value.substr(0, 1) == "/" ? std::string(value) : std::string();
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs; "" where none.
std::string_view fromUserDirs(std::string_view text) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.substr(0, key.size()) == key) {
            line.remove_prefix(key.size());
            const std::size_t quote = line.find('"');
            if (quote != std::string_view::npos) {
                return line.substr(0, quote);
            }
        }
        start = end + 1;
    }
    return {};
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool existingFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string picturesFolderFrom(const char* picturesDir, const char* home, std::string_view userDirs,
                               bool (*isFolder)(const std::string&)) {
    std::string folder = picturesDir != nullptr && *picturesDir != '\0'
                             ? expandHome(picturesDir, home)
                             : expandHome(fromUserDirs(userDirs), home);
    folder = withoutTrailingSlashes(folder);
    if (folder.empty() || !isFolder(folder)) {
        return {};
    }
    if (home != nullptr && folder == withoutTrailingSlashes(home)) {
        return {}; // a desktop without a pictures folder of its own names the home folder
    }
    return folder + "/";
}

std::string picturesFolder() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file;
    if (config != nullptr && *config == '/') {
        file = std::string(config) + "/user-dirs.dirs";
    } else if (home != nullptr) {
        file = std::string(home) + "/.config/user-dirs.dirs";
    }
    const std::string text = file.empty() ? std::string() : readUserDirs(file);
    return picturesFolderFrom(std::getenv("XDG_PICTURES_DIR"), home, text, existingFolder);
}
