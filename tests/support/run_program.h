// Runs a built program as a user would with scripted input, for end-to-end
// tests; and the temporary folders and files they use.
#pragma once

#include "child.h"

#include <string>
#include <vector>

// The program argv[0] (found on PATH) run in a child (see child.h), given argv.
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
