// What the driver needs of the platform it runs on, handed over once by the
// program's start: the desktop's SDL window and pictures folder, or the
// page's canvas and downloads.
#pragma once

#include "present/presenter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PresentPlatform {
    // Gets the window's machinery ready ahead of need (loads SDL and starts
    // its video): done while the user answers, so that a window opens at once.
    void (*prepareWindow)(std::string_view name) = nullptr;
    // Why no window can open, where the environment names no display (told
    // at the start, before a chart finds it out); empty where it names one.
    std::string (*missingDisplay)() = nullptr;
    // Opens a window presenter for the program `name`, titled `title`; nullptr
    // where none can be had, with `why` saying why.
    std::unique_ptr<Presenter> (*openWindow)(std::string_view name, std::string_view title,
                                             std::string& why) = nullptr;
    // The window's machinery is no longer needed: the program ends.
    void (*shutdownWindows)() = nullptr;
    // A 640x480 picture of palette numbers as the bytes of a PNG file.
    std::vector<uint8_t> (*encodePicture)(const uint8_t* pixels) = nullptr;
    // Opens the snapshot presenter (present/snapshots.h) for the program
    // `name` into `folder`; nullptr where the platform writes no snapshots
    // (the page: it has no files).
    std::unique_ptr<Presenter> (*openSnapshots)(std::string_view name, std::string folder,
                                                std::vector<uint8_t> (*encode)(const uint8_t*)) =
        nullptr;
    // Keeps a saved picture (F12) named `fileName`; returns the message for the
    // title: "saved ..." or "cannot save ...".
    std::string (*keepPicture)(const std::vector<uint8_t>& png,
                               std::string_view fileName) = nullptr;
};
