// The printer: a channel opened on the device "prn" holds a print job. Its
// text goes to the print back end a line at a time (the print service's lp on
// the desktop, the page's downloads in the web build). The job is complete
// once the program waits for its user again: at the next input operation
// after a line was written, it is handed over and the print service's answer
// awaited. The channel stays open (a later line would start a new job); the
// channels are closed at the program's end, handing over what is left.
#pragma once

#include "system/outcome.h"

#include <string>
#include <string_view>

struct PrinterChannel {
    bool open = false;       // opened for writing
    int job = -1;            // the back end's job; -1 where none is open
    Outcome failure;         // why the job could not be started, where it could not
    std::string pending;     // text of the line being written
    std::string table;       // what the channel's jobs hold
    bool written = false;    // a line went to the job: it is complete at the next input
    bool handedOver = false; // the job was handed over; a later line starts a new one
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

// Connects the printer to the console's input operations: from now on, at
// the start of each, every job a line was written to since is handed over,
// the screen kept meanwhile; one the print service does not take ends the
// program with run-time error 160. Called at the program's start.
void handOverJobsAtInput();
// Hands over every job a line was written to since the last input operation.
void handOverWrittenJobs();

// Closes every open channel, handing over its job where it has one not yet
// handed over: the first failure, if any. Run at the end of the program,
// where a failure after a normal run ends it with run-time error 160.
Outcome closeAllPrinters();
