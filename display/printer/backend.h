// Where a printer channel's lines go: the print service (printer.cpp) on the
// desktop, the page's downloads in the web build. printer_lines.cpp collects a
// line's text and hands it over here at its end.
#pragma once

#include "printer/printer.h"

// Sends the channel's pending line (its CR LF included) and clears it.
void printerSendLine(PrinterChannel& channel);
