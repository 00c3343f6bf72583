// Runs a built program as a user would with scripted input, for end-to-end tests.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RunResult {
    std::string out;
    std::string err;
    int exitCode = -1; // exit code, or 128 + signal
    long maxRssKb = 0; // peak memory
    bool timedOut = false;
};

struct RunOptions {
    std::map<std::string, std::string> env; // set (value) or unset (empty value "\x01")
    std::string workDir;                    // empty: the current folder
    double timeoutSeconds = 20;
    bool closeStdin = false; // start with standard input at its end
    // Standard output and error closed (not open at all) when the program starts.
    bool closeStdout = false;
    bool closeStderr = false;
    std::string stdoutFile; // standard output goes to this file instead (e.g. /dev/full)
    std::string stdinFile;  // standard input comes from this file instead of `input`
};

inline const std::string unsetVariable = "\x01";

RunResult runProgram(const std::vector<std::string>& argv, const std::string& input,
                     const RunOptions& options = {});

// A fresh temporary folder, removed by the destructor.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content, bool executable = false);
std::vector<std::string> listDir(const std::string& path); // sorted names
