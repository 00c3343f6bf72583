// The printer: a channel opened on the device "prn" is one print job. Its text
// goes to the print back end a line at a time (the print service's lp on the
// desktop, the page's downloads in the web build); the job is handed over
// when the channel is closed at the program's end.
#pragma once

#include "system/outcome.h"

#include <string>
#include <string_view>

struct PrinterChannel {
    bool open = false;   // opened for writing
    int job = -1;        // the back end's job; -1 where it could not be started
    Outcome failure;     // why the job could not be started
    std::string pending; // text of the line being written
};

// Opens the channel on a device name ("prn" is the printer) as a job holding
// the table `table`, a short name for it ("19-days").
void rewritePrinter(PrinterChannel& channel, std::string_view device, std::string_view table);
// Printer lines end with CR LF; every line is sent at once, as valid UTF-8: each
// byte that belongs to no UTF-8 character is sent as one "?". A failing write
// ends the program with run-time error 160.
void printerWrite(PrinterChannel& channel, std::string_view text);
void printerWriteInt(PrinterChannel& channel, long value, int width = 0);
void printerWriteLine(PrinterChannel& channel, std::string_view text = {});

// Closes every open channel, handing its job over: the first failure, if
// any. Run at the end of the program, where a failure after a normal run ends
// it with run-time error 160.
Outcome closeAllPrinters();
