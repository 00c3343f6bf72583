// Where a printer channel's jobs go: the print back end, set once by the
// program's start. printer/channel.cpp collects a line's text and hands it
// over at its end, and the job once its table is written.
#pragma once

#include "system/outcome.h"

#include <string_view>

class PrintBackend {
  public:
    virtual ~PrintBackend() = default;
    // Starts a job holding the table `table`: its number, or -1 with `status`
    // saying why it cannot be started.
    virtual int start(std::string_view table, Outcome& status) = 0;
    // Sends a line of the job (its CR LF included).
    virtual Outcome send(int job, std::string_view text) = 0;
    // Sends `rest` (text after the last line end, which still belongs to the
    // job) and hands the job over: it is complete. Where the back end waits
    // for the print service's answer, it calls `meanwhile` (where given:
    // the program goes on, its screen is kept) every few milliseconds.
    virtual Outcome finish(int job, std::string_view rest, void (*meanwhile)()) = 0;
};

void setPrintBackend(PrintBackend& backend);

// The desktop's back end: the print service's lp command.
PrintBackend& lpPrintBackend();
