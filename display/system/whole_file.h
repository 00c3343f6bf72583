// A file written whole: to a temporary file in the folder it goes to, then
// put in place, never through a symbolic link and never leaving a partial or
// temporary file behind, not even when a signal ends the program meanwhile.
// The file is made as any program's files are, mode 0666 less the umask.
#pragma once

#include "system/outcome.h"

#include <cstddef>
#include <string>

enum class Placing {
    replace,      // the file of that name is replaced
    keepExisting, // a name that is taken gets -2, -3, ... before its extension
};

struct FileWritten {
    Outcome status;
    std::string path; // where it was put
};

// Writes the `size` bytes at `data` as the file `path`, placed as `placing`
// says.
FileWritten writeWholeFile(const std::string& path, const void* data, std::size_t size,
                           Placing placing);

// The local time now as a file name takes it: 20261226-031603.
std::string localTimeStamp();

// `path` with -n before its extension: table.txt, table-2.txt, ...
std::string numberedName(const std::string& path, int n);
