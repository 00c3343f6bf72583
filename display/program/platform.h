// What the program's start hands the layers below on this platform: the
// presenters' window, pictures and PNG writer, and the print back end. One
// file a platform: program/desktop_platform.cpp for the desktop (SDL, libpng,
// the pictures folder, lp), web/web_platform.cpp for the page.
#pragma once

#include "present/platform.h"

// Sets the print back end and returns what the presenters' driver needs.
PresentPlatform installPlatform();
