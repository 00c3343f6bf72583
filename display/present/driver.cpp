// Chooses and drives the presenters: which surface is shown (the text screen
// or the graphics screen), on which presenter, and where keys come from
// meanwhile.
#include "present/driver.h"

#include "console/console.h"
#include "console/hooks.h"
#include "console/input_source.h"
#include "screen/graph.h"
#include "screen/graphics_sink.h"
#include "screen/text_screen.h"
#include "system/ends.h"
#include "system/terminal.h"

#include "system/lasting.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

// The folder ORGANCLOCK_SNAPSHOTS names for the snapshots; "" where it is
// unset or empty.
std::string snapshotFolder() {
    const char* folder = std::getenv("ORGANCLOCK_SNAPSHOTS");
    return folder == nullptr ? std::string() : std::string(folder);
}

struct DriverState {
    std::string name;
    std::string hint;
    PresentPlatform platform;
    // The whole run on one presenter (--window); otherwise one per chart.
    bool wholeRun = false;
    std::unique_ptr<Presenter> presenter; // for the whole run, or while a chart is shown
    Surface* graphics = nullptr;
    Surface* shown = nullptr;  // the surface shown last, kept after the end for F12
    bool terminalKeys = false; // keys from the terminal too while a chart is shown
    bool lineWaiting = false;  // a line read waits for keys: the cursor shows
    void (*closeAction)() = nullptr;
    std::string noWindowWhy;    // why a chart's presenter could not be opened
    int pictures = 0;           // graphics screens shown so far
    TextScreen* text = nullptr; // the whole run's text screen (made only for it)
    console_hooks::Hooks hooks;
};
DriverState& driver() {
    return lasting<DriverState>();
}

// The text screen's pixels up to date (it moves its picture up once for the
// rows scrolled since): before a presenter looks at them.
void settleText() {
    if (driver().text != nullptr) {
        driver().text->settle();
    }
}

void show(Surface& surface) {
    driver().shown = &surface;
    driver().presenter->show(surface);
}

void updateTitle() {
    std::string title = driver().name;
    if (!driver().hint.empty()) {
        title += " \u2014 " + driver().hint;
    }
    driver().presenter->setTitle(title);
}

// Closing the presenter, or Ctrl-C in it: the program ends as on Ctrl-C,
// unless an action of the moment says otherwise.
void closeRequested() {
    if (driver().closeAction != nullptr) {
        driver().closeAction();
    } else {
        interruptProgram(SIGINT);
    }
}

// A request of the user's: served; false for anything else.
bool serve(const PresenterEvent& event) {
    if (event.kind == PresenterEvent::Kind::saveRequest) {
        saveShownPicture();
        return true;
    }
    if (event.kind == PresenterEvent::Kind::closed) {
        closeRequested();
        return true;
    }
    return false;
}

// Whatever the user asked for meanwhile.
void serveRequests() {
    while (serve(driver().presenter->nextEvent(Wait::no))) {
    }
}

// What the screen shows, in words: the text screen's rows, or which picture
// is shown and the keys that work there.
std::string screenWords() {
    std::string words;
    if (!graphicsActive() && driver().text != nullptr) {
        for (int row = 0; row < TextScreen::rows; ++row) {
            words += driver().text->rowText(row);
            words += '\n';
        }
        return words;
    }
    words = driver().name + ", picture " + std::to_string(driver().pictures) + ".";
    if (!driver().hint.empty()) {
        words += " Keys: " + driver().hint + ".";
    }
    return words;
}

void tellScreenWords() {
    if (driver().presenter->readsAloud()) {
        driver().presenter->setScreenWords(screenWords());
    }
}

// Before every read, on a chart or in the whole run: the screen as it is now.
void beforeRead() {
    settleText();
    driver().presenter->refresh();
    tellScreenWords();
    serveRequests();
}

// ---- a presenter per chart -------------------------------------------------

// Keys while a chart is shown and standard input is a terminal: from the
// terminal and from the presenter, as they come.
Key chartKey() {
    for (;;) {
        Key key{};
        if (input_source::takeBufferedKey(key)) {
            return key;
        }
        const PresenterEvent event = driver().presenter->nextEvent(Wait::forKeyOrInput);
        if (event.kind == PresenterEvent::Kind::key) {
            return event.key;
        }
        if (event.kind == PresenterEvent::Kind::inputReady && !input_source::readAvailable()) {
            input_source::endOfInput();
        }
        serve(event);
    }
}

// Standard input is no terminal: the console reads it, and the presenter is
// kept up meanwhile.
void waitKeepingChart() {
    for (;;) {
        const PresenterEvent event = driver().presenter->nextEvent(Wait::forKeyOrInput);
        if (event.kind == PresenterEvent::Kind::inputReady) {
            return;
        }
        serve(event);
    }
}

int closeChartAtExit(int exitCode) {
    driver().presenter.reset();
    if (driver().platform.shutdownWindows != nullptr) {
        driver().platform.shutdownWindows();
    }
    return exitCode;
}

// ---- the whole run on one presenter ----------------------------------------

// The cursor: the two lowest pixel rows of the cell at the input position,
// while a line read waits for keys on the text screen.
void showCursor() {
    ScreenRect spot;
    if (driver().lineWaiting && !graphicsActive()) {
        const int left = driver().text->column() * TextScreen::cellWidth;
        const int bottom = (driver().text->row() + 1) * TextScreen::cellHeight - 1;
        spot = {left, bottom - 1, left + TextScreen::cellWidth - 1, bottom};
    }
    driver().presenter->setCursor(spot, static_cast<uint8_t>(driver().text->colour()));
}

Key presenterKey() {
    for (;;) {
        settleText(); // the line's echo may have scrolled the screen
        showCursor();
        const PresenterEvent event = driver().presenter->nextEvent(Wait::forKey);
        if (event.kind == PresenterEvent::Kind::key) {
            return event.key;
        }
        serve(event);
    }
}

Key scriptedKey() {
    return input_source::takeKey(KeyBytes::utf8);
}

void lineWait(bool waiting) {
    driver().lineWaiting = waiting;
    showCursor();
}

bool windowClosed = false;
void keepWindowAfterClose() {
    windowClosed = true;
}

// A run-time error's report, in light red on the text screen; a watched
// presenter stays until a key is pressed or it is closed.
void showError(std::string_view report) {
    if (graphicsActive()) {
        CloseGraph();
    }
    driver().lineWaiting = false;
    if (driver().text->column() != 0) {
        driver().text->lineEnd(); // the report starts a row of its own
    }
    driver().text->setColour(12);
    driver().text->write(report);
    settleText();
    if (!driver().presenter->watched()) {
        return;
    }
    showCursor();
    driver().hint = "any key: close";
    updateTitle();
    driver().closeAction = keepWindowAfterClose;
    driver().presenter->keepKeys(true); // keys typed before the report do not close it
    while (!windowClosed) {
        const PresenterEvent event = driver().presenter->nextEvent(Wait::forKey);
        if (event.kind == PresenterEvent::Kind::key) {
            break;
        }
        serve(event);
    }
}

int endWholeRun(int exitCode) {
    settleText();
    tellScreenWords();
    driver().presenter->checkpoint(); // after the last output
    driver().presenter.reset();
    if (driver().platform.shutdownWindows != nullptr) {
        driver().platform.shutdownWindows();
    }
    return exitCode;
}

// A presenter for the whole run or for a chart: the snapshots where a folder
// is named for them, else a window; nullptr where none can be had.
std::unique_ptr<Presenter> openPresenter(std::string& why) {
    if (std::string folder = snapshotFolder();
        !folder.empty() && driver().platform.openSnapshots != nullptr) {
        return driver().platform.openSnapshots(driver().name, std::move(folder),
                                               driver().platform.encodePicture);
    }
    if (driver().platform.openWindow == nullptr) {
        why = "this build has no window";
        return nullptr;
    }
    return driver().platform.openWindow(driver().name, driver().name, why);
}

void startWholeRun() {
    driver().text = &lasting<TextScreen>();
    std::string why;
    driver().presenter = openPresenter(why);
    if (driver().presenter == nullptr) {
        errorLine(driver().name + ": cannot open a window: " + why);
        endProgram(1);
    }
    if (driver().presenter->watched()) {
        driver().presenter->keepKeys(true);
        driver().hooks.nextKey = presenterKey;
        driver().hooks.lineWait = lineWait;
    } else {
        driver().hooks.nextKey = scriptedKey;
    }
    show(driver().text->surface());
    driver().hooks.beforeRead = beforeRead;
    driver().hooks.echo = true;
    driver().hooks.textScreen = driver().text;
    console_hooks::set(driver().hooks);
    setReportScreen(showError);
    addExitHook(endWholeRun);
}

// ---- the graphics sink -----------------------------------------------------

bool startGraphics(Surface& graphics) {
    driver().graphics = &graphics;
    ++driver().pictures;
    if (driver().wholeRun) {
        driver().hooks.echo = false;
        console_hooks::set(driver().hooks);
        show(graphics);
        return true;
    }
    addExitHook(closeChartAtExit);
    driver().presenter = openPresenter(driver().noWindowWhy);
    if (driver().presenter == nullptr) {
        return false;
    }
    updateTitle();
    driver().terminalKeys = terminal::inputIsTerminal();
    if (driver().terminalKeys) {
        terminal::setKeyMode(true);
    }
    driver().presenter->keepKeys(driver().terminalKeys);
    show(graphics);
    driver().hooks = {};
    driver().hooks.beforeRead = beforeRead;
    if (driver().terminalKeys) {
        driver().hooks.nextKey = chartKey;
        driver().hooks.rawBytes = true;
    } else {
        driver().hooks.waitForInput = waitKeepingChart;
    }
    console_hooks::set(driver().hooks);
    return true;
}

void stopGraphics() {
    driver().presenter->checkpoint();
    driver().hint.clear();
    if (driver().wholeRun) {
        driver().hooks.echo = true;
        console_hooks::set(driver().hooks);
        show(driver().text->surface());
        updateTitle();
        return;
    }
    driver().hooks = {};
    console_hooks::set(driver().hooks);
    if (driver().terminalKeys) {
        terminal::setKeyMode(false);
        driver().terminalKeys = false;
    }
    driver().presenter.reset();
}

void graphicsChanged() {
    if (driver().presenter != nullptr && driver().presenter->changed()) {
        serveRequests();
    }
}

void reportNoGraphics() {
    errorLine(driver().name + ": no window for the pictures: " + driver().noWindowWhy +
              "; to have them as PNG files without a display, set ORGANCLOCK_SNAPSHOTS to a "
              "folder");
}

} // namespace

void startPresenting(std::string_view name, bool wholeRun, const PresentPlatform& platform) {
    driver().name = name;
    driver().platform = platform;
    driver().wholeRun = wholeRun;
    setGraphicsSink({startGraphics, stopGraphics, graphicsChanged, reportNoGraphics});
    if (wholeRun) {
        startWholeRun();
    } else if (snapshotFolder().empty() && platform.prepareWindow != nullptr) {
        // The window's machinery gets ready while the user answers the
        // dialogue, so that the first chart opens at once.
        input_source::whenIdle([] { driver().platform.prepareWindow(driver().name); });
    }
}

void setKeyHint(std::string_view hint) {
    driver().hint = hint;
    if (driver().presenter != nullptr) {
        updateTitle();
    }
}

void saveShownPicture() {
    if (driver().shown == nullptr || driver().platform.keepPicture == nullptr) {
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    settleText();
    const std::vector<uint8_t> png = driver().platform.encodePicture(driver().shown->pixels.data());
    const std::string message =
        driver().platform.keepPicture(png, driver().name + "-" + stamp + ".png");
    if (driver().presenter != nullptr) {
        driver().presenter->showMessage(message);
    }
}
