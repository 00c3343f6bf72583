// What either run does with its presenter: opens it, shows a surface on it,
// titles it, tells it the screen before each read, and serves the user's
// requests that it brings.
#include "present/private/presenting.h"

#include "present/private/driver_state.h"
#include "present/shown_picture.h"
#include "screen/graph.h"
#include "screen/text_screen.h"
#include "system/ends.h"

#include <csignal>
#include <cstdlib>

namespace driver_detail {

std::string snapshotFolder() {
    const char* folder = std::getenv("ORGANCLOCK_SNAPSHOTS");
    return folder == nullptr ? std::string() : std::string(folder);
}

std::unique_ptr<Presenter> openPresenter(std::string& why) {
    if (std::string folder = snapshotFolder();
        !folder.empty() && state().platform.openSnapshots != nullptr) {
        return state().platform.openSnapshots(state().name, std::move(folder),
                                              state().platform.encodePicture);
    }
    if (state().platform.openWindow == nullptr) {
        why = "this build has no window";
        return nullptr;
    }
    return state().platform.openWindow(state().name, state().name, why);
}

void show(Surface& surface) {
    state().shown = &surface;
    state().presenter->show(surface);
}

void updateTitle() {
    std::string keys = state().hint;
    // On the text screen the presenter's own keys too: they work there as
    // well, and nothing else says so.
    const std::string_view own = state().presenter->ownKeys();
    if (!own.empty() && state().text != nullptr && state().shown == &state().text->surface()) {
        keys += (keys.empty() ? "" : ", ") + std::string(own);
    }
    std::string title = state().name;
    if (!keys.empty()) {
        title += " \u2014 " + keys;
    }
    state().presenter->setTitle(title);
    state().presenter->setWorkingKeys(state().hintKeys);
}

namespace {

// Closing the presenter, or Ctrl-C in it: the program ends as on Ctrl-C. A
// chart's window closed while the dialogue is on the terminal says so there:
// the run ends with no other word of why.
void closeRequested(bool interrupted) {
    if (!interrupted && !state().wholeRun) {
        errorLine(state().name + ": the window was closed");
    }
    interruptProgram(SIGINT);
}

// What the screen shows, in words: the text screen's rows, or a line each
// for which picture is shown, the organ highlighted on it and the keys that
// work there (a screen reader reads the lines that changed: the highlight
// alone as it moves).
std::string screenWords() {
    std::string words;
    if (!graphicsActive() && state().text != nullptr) {
        for (int row = 0; row < TextScreen::rows; ++row) {
            words += state().text->rowText(row);
            words += '\n';
        }
        return words;
    }
    words = state().name + ": " +
            (state().pictureWords.empty() ? "picture " + std::to_string(state().pictures)
                                          : state().pictureWords) +
            ".\n";
    if (!state().highlightWords.empty()) {
        words += state().highlightWords + "\n";
    }
    if (!state().hint.empty()) {
        words += "Keys: " + state().hint + ".\n";
    }
    return words;
}

} // namespace

bool serve(const PresenterEvent& event) {
    if (event.kind == PresenterEvent::Kind::saveRequest) {
        saveShownPicture();
        return true;
    }
    if (event.kind == PresenterEvent::Kind::closed ||
        event.kind == PresenterEvent::Kind::interrupted) {
        closeRequested(event.kind == PresenterEvent::Kind::interrupted);
        return true;
    }
    return false;
}

void closePresenter() {
    state().presenter.reset();
    if (state().platform.shutdownWindows != nullptr) {
        state().platform.shutdownWindows();
    }
}

void serveRequests() {
    while (serve(state().presenter->nextEvent(Wait::no))) {
    }
}

void tellScreenWords() {
    if (state().presenter->readsAloud()) {
        state().presenter->setScreenWords(screenWords());
    }
}

void keepScreen() {
    if (state().presenter != nullptr && state().presenter->changed()) {
        serveRequests();
    }
}

void beforeRead() {
    settleText();
    state().presenter->refresh();
    tellScreenWords();
    serveRequests();
}

} // namespace driver_detail
