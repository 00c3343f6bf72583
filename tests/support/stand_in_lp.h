// An lp of the test's own: a script named lp in a folder of its own, which
// goes first on a program's PATH in place of the print client.
#pragma once

#include "run_program.h"

#include <cstdlib>
#include <string>

struct StandInLp {
    TempDir bin;
    explicit StandInLp(const std::string& script) { replace(script); }
    void replace(const std::string& script) { writeFile(bin.path + "/lp", script, true); }
    // A PATH that finds this lp first, then what `rest` finds.
    std::string path(const std::string& rest = std::getenv("PATH")) const {
        return bin.path + ":" + rest;
    }
};
