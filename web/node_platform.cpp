// The programs for node, headless: as the page, and the snapshots written to
// the folder ORGANCLOCK_SNAPSHOTS names (mounted from the machine by
// web/environment.js).
#include "program/platform.h"

#include "canvas_presenter.h"
#include "download_printer.h"
#include "png_encoder.h"
#include "present/snapshots.h"

// The page's programs are started without options that choose a printer.
PresentPlatform installPlatform(std::string_view /*programName*/,
                                const ProgramOptions& /*options*/) {
    setPrintBackend(downloadPrintBackend());
    PresentPlatform platform;
    platform.openWindow = canvas::open;
    platform.encodePicture = encodeStoredPng;
    platform.keepPicture = canvas::downloadPicture;
    platform.openSnapshots = openSnapshots;
    return platform;
}
