// The printer: a channel opened on the device "prn" is one print job. Its text
// goes to the standard `lp` command of the print service, a line at a time;
// the job is handed over when the channel is closed at the program's end.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

struct PrinterChannel {
    int fd = -1;       // lp's standard input
    pid_t pid = -1;    // the lp process
    bool open = false; // opened for writing
    bool broken = false;
    std::string pending; // text of the line being written
};

// Opens the channel on a device name; "prn" is the printer.
void rewritePrinter(PrinterChannel& channel, std::string_view device);
// Printer lines end with CR LF; every line is sent at once. A failing write ends
// the program with run-time error 160.
void printerWrite(PrinterChannel& channel, std::string_view text);
void printerWriteInt(PrinterChannel& channel, long value, int width = 0);
void printerWriteLine(PrinterChannel& channel, std::string_view text = {});

// Closes every open channel and waits for lp; 160 when one failed, else 0. No
// write to lp and no wait for it takes longer than 30 s: past that the stuck
// client is ended and the channel has failed.
// Run at the end of the program, where a failure after a normal run ends it
// with run-time error 160.
// `why` gets the reason of the first failure.
int closeAllPrinters(std::string* why = nullptr);
