// The page: the canvas, PNG pictures without a compression library, saved
// pictures and printed tables as downloads; no files, so no snapshots.
#include "program/platform.h"

#include "canvas_presenter.h"
#include "download_printer.h"
#include "png_encoder.h"

// The page's programs are started without options that choose a printer.
PresentPlatform installPlatform(std::string_view /*programName*/,
                                const ProgramOptions& /*options*/) {
    setPrintBackend(downloadPrintBackend());
    PresentPlatform platform;
    platform.openWindow = canvas::open;
    platform.encodePicture = encodeStoredPng;
    platform.keepPicture = canvas::downloadPicture;
    return platform;
}
