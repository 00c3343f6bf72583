/*
 * Runs a program by handing runInChild a body that replaces the child with it, and looks after the
 * files such runs use. A TempDir owns its folder with what is in it, so files written there need
 * no removal of their own.
 */
#include "run_program.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

RunResult runProgram(const std::vector<std::string>& argv, const std::string& input,
                     const RunOptions& options) {
    return runInChild([&argv] { execProgram(argv); }, input, options);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "organclock-XXXXXX").string();
    // mkdtemp puts the real name in place of the X's, in the string itself.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp");
    }
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing filesystem errors out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, as an empty file does.
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& content, bool executable) {
    // The unnamed stream closes at the end of this statement, so the content is written before the
    // mode changes.
    std::ofstream(path, std::ios::binary) << content;
    if (executable) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec);
    }
}

std::vector<std::string> listDir(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
