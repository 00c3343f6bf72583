// The names a saved picture takes when its own is taken, shared by the
// desktop's and the web build's PNG writers.
#pragma once

#include <string>

// `path` with -n before its extension: picture.png, picture-2.png, ...
inline std::string numbered(const std::string& path, int n) {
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
