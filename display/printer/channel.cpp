// A printer channel's writes: text collects in the channel's pending line, and
// the line's end hands it to the back end with its CR LF.
#include "console/console.h"
#include "printer/backend.h"
#include "printer/printer.h"

void printerWrite(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
}

void printerWriteInt(PrinterChannel& channel, long value, int width) {
    appendInt(channel.pending, value, width);
}

void printerWriteLine(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
    channel.pending += "\r\n";
    printerSendLine(channel);
}
