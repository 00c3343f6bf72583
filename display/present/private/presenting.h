// What either run does with its presenter (presenting.cpp): opens it, shows a
// surface on it, titles it, tells it the screen before each read, and serves
// the user's requests (save, close) that it brings.
#pragma once

#include "present/presenter.h"

#include <memory>
#include <string>

namespace driver_detail {

// The folder ORGANCLOCK_SNAPSHOTS names for the snapshots; "" where it is
// unset or empty.
std::string snapshotFolder();
// A presenter for the whole run or for a chart: the snapshots where a folder
// is named for them, else a window; nullptr where none can be had, with
// `why` saying why.
std::unique_ptr<Presenter> openPresenter(std::string& why);
// At the program's end: the presenter closed, and the platform's windows.
void closePresenter();
void show(Surface& surface);
// The program's name, and the key hint after it where there is one.
void updateTitle();
// A request of the user's: served; false for anything else.
bool serve(const PresenterEvent& event);
// Whatever the user asked for meanwhile.
void serveRequests();
// Tells a presenter that reads aloud what the screen shows.
void tellScreenWords();
// Before every read, on a chart or in the whole run: the screen as it is now.
void beforeRead();
// While a read's start waits on something else (the print service): the
// presenter's events handled and what changed shown now and then, the user's
// requests served; keys stay kept.
void keepScreen();

} // namespace driver_detail
