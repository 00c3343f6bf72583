// Chooses and drives the presenters: which surface is shown (the text screen
// or the graphics screen), where (a window, or PNG snapshots), and where keys
// come from meanwhile.
#include "present/graphics_driver.h"

#include "console/console.h"
#include "console/console_hooks.h"
#include "console/private/input_source.h"
#include "present/png_picture.h"
#include "present/window.h"
#include "program/command_line.h"
#include "program/program.h"
#include "screen/graph.h"
#include "screen/text_screen.h"
#include "system/terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>

namespace {

enum class Presenter { none, headless, window };

struct DriverState {
    std::string name = "organclock";
    std::string hint;
    // The whole run in one window (--window); otherwise a window per chart.
    bool wholeRun = false;
    // For the whole run, or while graphics are on.
    Presenter presenter = Presenter::none;
    std::string snapshotFolder;
    int snapshotCount = 0; // runs on over the whole run
    bool graphicsOn = false;
    Surface* graphics = nullptr;
    bool terminalKeys = false; // keys from the terminal too while a chart is shown
    bool lineWaiting = false;  // a line read waits for keys: the cursor shows
    TextScreen text;
    console_hooks::Input hooks;
};
DriverState driver;

std::string snapshotSetting() {
    const char* folder = std::getenv("ORGANCLOCK_SNAPSHOTS");
    return folder == nullptr ? std::string() : std::string(folder);
}

Surface& shownSurface() {
    return driver.graphicsOn ? *driver.graphics : driver.text.surface();
}

void updateTitle() {
    std::string title = driver.name;
    if (!driver.hint.empty()) {
        title += " \u2014 " + driver.hint;
    }
    window::setTitle(title);
}

void writeSnapshot(const Surface& surface) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d.png", ++driver.snapshotCount);
    std::string path = driver.snapshotFolder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += number;
    std::string problem =
        writePalettePng(path, surface.pixels.data(), screenWidth, screenHeight).problem;
    if (!problem.empty()) {
        driver.snapshotFolder.clear(); // no more snapshots on the way out
        driver.presenter = Presenter::none;
        flushConsole();
        std::string message =
            driver.name + ": cannot write the snapshot " + path + ": " + problem + "\n";
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        endProgram(1);
    }
}

// Before every read, on a chart or in the whole run: the screen as it is now,
// as a snapshot or in the window.
void beforeRead() {
    if (driver.presenter == Presenter::headless) {
        writeSnapshot(shownSurface());
    } else if (driver.presenter == Presenter::window) {
        window::refresh();
    }
}

// ---- a window per chart ----------------------------------------------------

// Waits for standard input alone.
void waitForStandardInput() {
    pollfd fd{0, POLLIN, 0};
    while (::poll(&fd, 1, -1) < 0 && errno == EINTR) {
    }
}

// Keys while a chart is shown and standard input is a terminal: from the
// terminal and from the window, as they come.
Key chartKey() {
    for (;;) {
        Key key{};
        if (input_source::takeBufferedKey(key)) {
            return key;
        }
        if (window::takeKey(key)) {
            return key;
        }
        bool inputReady = true;
        if (window::isOpen()) {
            inputReady = window::wait(true);
        } else {
            waitForStandardInput();
        }
        if (inputReady && !input_source::readAvailable()) {
            runtimeError(100, "end of input");
        }
    }
}

// Standard input is no terminal: the console reads it and the window is kept
// up meanwhile.
void chartWaitForInput() {
    window::wait(true);
}

int closeWindowAtExit(int exitCode) {
    window::shutdown();
    return exitCode;
}

// ---- the whole run in one window -------------------------------------------

Key windowKey() {
    for (;;) {
        Key key{};
        if (window::takeKey(key)) {
            return key;
        }
        window::wait(false);
    }
}

Key scriptedKey() {
    return input_source::takeKey(KeyBytes::utf8);
}

// The cursor: the two lowest pixel rows of the cell at the input position.
bool cursorSpot(ScreenRect& rect, uint8_t& colour) {
    if (!driver.lineWaiting || driver.graphicsOn) {
        return false;
    }
    const int left = driver.text.column() * TextScreen::cellWidth;
    const int bottom = (driver.text.row() + 1) * TextScreen::cellHeight - 1;
    rect = {left, bottom - 1, left + TextScreen::cellWidth - 1, bottom};
    colour = static_cast<uint8_t>(driver.text.colour());
    return true;
}

void lineWait(bool waiting) {
    driver.lineWaiting = waiting;
}

void keepWindowAfterClose() {}

// A run-time error's report, in light red on the text screen; the window
// stays until a key is pressed or it is closed.
void showError(std::string_view report) {
    if (driver.graphicsOn) {
        CloseGraph();
    }
    driver.lineWaiting = false;
    if (driver.text.column() != 0) {
        driver.text.lineEnd(); // the report starts a row of its own
    }
    driver.text.setColour(12);
    driver.text.write(report);
    if (driver.presenter != Presenter::window) {
        return;
    }
    driver.hint = "any key: close";
    updateTitle();
    window::setCloseAction(keepWindowAfterClose);
    window::setCollectKeys(true); // keys typed before the report do not close it
    Key key{};
    while (!window::wasClosed() && !window::takeKey(key)) {
        window::wait(false);
    }
}

int endWholeRun(int exitCode) {
    if (driver.presenter == Presenter::headless) {
        writeSnapshot(shownSurface());
    }
    window::shutdown();
    return exitCode;
}

void startWholeRun() {
    driver.snapshotFolder = snapshotSetting();
    if (!driver.snapshotFolder.empty()) {
        driver.presenter = Presenter::headless;
        driver.hooks.nextKey = scriptedKey;
    } else {
        if (!window::open(driver.name, &driver.text.surface())) {
            std::string message =
                driver.name + ": cannot open a window: " + std::string(window::failure()) + "\n";
            std::fputs(message.c_str(), stderr);
            std::fflush(stderr);
            endProgram(1);
        }
        driver.presenter = Presenter::window;
        window::setCollectKeys(true);
        window::setCursor(cursorSpot);
        driver.hooks.nextKey = windowKey;
        driver.hooks.lineWait = lineWait;
    }
    driver.hooks.beforeRead = beforeRead;
    driver.hooks.echo = true;
    console_hooks::setTextScreen(&driver.text);
    console_hooks::setInput(&driver.hooks);
    console_hooks::setErrorScreen(showError);
    addExitHook(endWholeRun);
}

} // namespace

void startProgram(std::string_view name, int argc, char** argv) {
    driver.name = name;
    window::setPictureName(name);
    if (takeCommandLine(name, argc, argv).wholeRun) {
        driver.wholeRun = true;
    }
    if (driver.wholeRun) {
        startWholeRun();
    } else if (snapshotSetting().empty()) {
        // The window's machinery gets ready while the user answers the
        // dialogue, so that the first chart opens at once.
        input_source::setIdleTask([] { window::startVideo(); });
    }
}

void setKeyHint(std::string_view hint) {
    driver.hint = hint;
    if (driver.presenter == Presenter::window) {
        updateTitle();
    }
}

namespace presenters {

bool enterGraphics(Surface& graphics) {
    driver.graphics = &graphics;
    if (driver.wholeRun) {
        driver.graphicsOn = true;
        driver.hooks.echo = false;
        if (driver.presenter == Presenter::window) {
            window::show(&graphics);
        }
        return true;
    }
    addExitHook(closeWindowAtExit);
    driver.snapshotFolder = snapshotSetting();
    if (!driver.snapshotFolder.empty()) {
        driver.presenter = Presenter::headless;
    } else if (window::open(driver.name, &graphics)) {
        driver.presenter = Presenter::window;
        updateTitle();
    } else {
        driver.presenter = Presenter::none;
        return false;
    }
    driver.graphicsOn = true;
    driver.terminalKeys = terminal::inputIsTerminal();
    if (driver.terminalKeys) {
        terminal::setKeyMode(true);
    }
    window::setCollectKeys(driver.terminalKeys);
    driver.hooks = {};
    driver.hooks.beforeRead = beforeRead;
    if (driver.terminalKeys) {
        driver.hooks.nextKey = chartKey;
        driver.hooks.rawBytes = true;
    }
    input_source::setWaitHook(driver.presenter == Presenter::window && !driver.terminalKeys
                                  ? chartWaitForInput
                                  : nullptr);
    console_hooks::setInput(&driver.hooks);
    return true;
}

void leaveGraphics() {
    if (driver.presenter == Presenter::headless) {
        writeSnapshot(*driver.graphics);
    }
    driver.graphicsOn = false;
    driver.hint.clear();
    if (driver.wholeRun) {
        driver.hooks.echo = true;
        if (driver.presenter == Presenter::window) {
            window::show(&driver.text.surface());
            updateTitle();
        }
        return;
    }
    console_hooks::setInput(nullptr);
    input_source::setWaitHook(nullptr);
    if (driver.terminalKeys) {
        terminal::setKeyMode(false);
        driver.terminalKeys = false;
    }
    window::close();
    driver.presenter = Presenter::none;
}

void reportNoGraphics() {
    flushConsole();
    const std::string line = driver.name +
                             ": no window for the pictures: " + std::string(window::failure()) +
                             "; to have them as PNG files without a display, set "
                             "ORGANCLOCK_SNAPSHOTS to a folder\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void graphicsChanged() {
    if (driver.presenter == Presenter::window && driver.graphicsOn) {
        window::markChanged();
    }
}

} // namespace presenters
