// A print back end that keeps each job as a text file in a folder instead of
// printing it: named as the page names its downloads,
// PROGRAM-TABLE-YYYYMMDD-HHMMSS.txt (birth-tables-19-days-20260314-093005.txt)
// by the local time at which the job is handed over, a name that is taken
// getting -2, -3, ... before ".txt". The file holds the job's bytes exactly,
// as lp would have been given them, and is written whole (system/whole_file.h).
#pragma once

#include "printer/backend.h"

#include <string>
#include <string_view>

// The back end for `program`'s jobs, kept in `folder` (a folder that is
// there, relative to the current one or absolute). One for the run: a second
// call sets the folder anew.
PrintBackend& folderPrintBackend(std::string_view program, std::string folder);
