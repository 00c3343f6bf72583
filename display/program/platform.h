// What the program's start hands the layers below on this platform: the
// presenters' window, pictures and PNG writer, and the print back end. One
// file a platform: program/desktop_platform.cpp for the desktop (SDL, the
// PNG writer, the pictures folder, lp), web/page_platform.cpp for the page
// and web/node_platform.cpp for the web build's programs under node.
#pragma once

#include "present/platform.h"

#include "program/program.h"

#include <string_view>

// Sets the print back end (on the desktop, the folder of --print-to where
// the options name one) and returns what the presenters' driver needs.
PresentPlatform installPlatform(std::string_view programName, const ProgramOptions& options);
