// The desktop: the SDL window, libpng pictures, the user's pictures folder
// and the print service's lp.
#include "program/platform.h"

#include "present/png_picture.h"
#include "present/saved_pictures.h"
#include "present/sdl/sdl_window.h"
#include "present/snapshots.h"
#include "printer/backend.h"
#include "printer/folder_backend.h"

// Sets the process's print back end, then fills in the functions through which the presenters
// reach SDL windows, the PNG writer and the pictures folder. The back end is set as a side effect,
// not returned; the folder back end is chosen whenever printToFolder holds a value, otherwise lp.
PresentPlatform installPlatform(std::string_view programName, const ProgramOptions& options) {
    if (options.printToFolder) {
        setPrintBackend(folderPrintBackend(programName, *options.printToFolder));
    } else {
        setPrintBackend(lpPrintBackend());
    }
    PresentPlatform platform;
    platform.prepareWindow = sdl_window::prepare;
    platform.missingDisplay = sdl_window::missingDisplay;
    platform.openWindow = sdl_window::open;
    platform.shutdownWindows = sdl_window::shutdown;
    platform.encodePicture = encodePalettePng;
    platform.openSnapshots = openSnapshots;
    platform.keepPicture = keepInPicturesFolder;
    return platform;
}
