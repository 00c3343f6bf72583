// A program run headless with scripted input: its transcript and the screen
// at every input read made while graphics were on.
#pragma once

#include "run_program.h"
#include "snapshot.h"

#include <memory>
#include <string>
#include <vector>

struct HeadlessRun {
    TempDir snapshots;
    RunResult result;
    std::vector<std::string> files;
    // Snapshot n, counted from 1 as the program numbers them.
    Snapshot shot(std::size_t n) const {
        return readSnapshot(snapshots.path + "/" + files.at(n - 1));
    }
};

// Options for a run with no display and no snapshot folder, where graphics
// cannot be entered.
inline RunOptions withoutDisplay() {
    RunOptions options;
    for (const char* name :
         {"ORGANCLOCK_SNAPSHOTS", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        options.env[name] = unsetVariable;
    }
    return options;
}

// `arguments` after the program's name.
inline std::unique_ptr<HeadlessRun> runHeadless(const std::string& program,
                                                const std::string& input, RunOptions options = {},
                                                const std::vector<std::string>& arguments = {}) {
    auto run = std::make_unique<HeadlessRun>();
    options.env["ORGANCLOCK_SNAPSHOTS"] = run->snapshots.path;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    run->result = runProgram(argv, input, options);
    run->files = listDir(run->snapshots.path);
    return run;
}
