// The printer channels: text collects in a channel's pending line, and the
// line's end hands it to the print back end with its CR LF, as valid UTF-8
// (what the print filter reads). A job a line went to is handed over at the
// next input operation; every channel opened is closed at the program's end.
#include "printer/printer.h"

#include "console/hooks.h"
#include "printer/backend.h"
#include "system/ends.h"
#include "text/decimal.h"
#include "text/utf8.h"

#include "system/lasting.h"

#include <vector>

namespace {

struct Channels {
    PrintBackend* backend = nullptr;
    std::vector<PrinterChannel*> open;
};
Channels& channels() {
    return lasting<Channels>();
}

// At the program's end the jobs are handed over; a failure turns a normal end
// into run-time error 160.
int closeAtEnd(int exitCode) {
    const Outcome closed = closeAllPrinters();
    if (!closed.ok() && exitCode == 0) {
        reportRuntimeError(RuntimeError::printingFailed, closed.text());
        return static_cast<int>(RuntimeError::printingFailed);
    }
    return exitCode;
}

void startJob(PrinterChannel& channel) {
    channel.failure = {};
    channel.written = false;
    channel.handedOver = false;
    channel.job = channels().backend == nullptr
                      ? -1
                      : channels().backend->start(channel.table, channel.failure);
    if (channels().backend == nullptr) {
        channel.failure = Outcome::because("this build has no printer");
    }
}

void sendLine(PrinterChannel& channel) {
    if (channel.handedOver) {
        startJob(channel); // a line after the job was handed over: a new job
    }
    if (channel.job < 0) {
        runtimeError(RuntimeError::printingFailed, channel.failure.text());
    }
    const Outcome sent = channels().backend->send(channel.job, validUtf8(channel.pending));
    if (!sent.ok()) {
        runtimeError(RuntimeError::printingFailed, sent.text());
    }
    channel.pending.clear();
    channel.written = true;
}

// Hands the channel's job over with what is pending: at an input operation
// with `meanwhile` keeping the screen while the print service's answer is
// awaited; at the end without. The channel has no job from here on, so that
// an end of the program meanwhile does not hand it over again.
Outcome handOver(PrinterChannel& channel, void (*meanwhile)()) {
    const int job = channel.job;
    const std::string rest = validUtf8(channel.pending);
    channel.job = -1;
    channel.pending.clear();
    channel.written = false;
    channel.handedOver = true;
    return channels().backend->finish(job, rest, meanwhile);
}

} // namespace

void setPrintBackend(PrintBackend& backend) {
    channels().backend = &backend;
}

void rewritePrinter(PrinterChannel& channel, std::string_view device, std::string_view table) {
    (void)device; // "prn" is the only device the programs open
    addExitHook(closeAtEnd);
    channel.pending.clear();
    channel.open = true;
    channel.table = table;
    startJob(channel);
    channels().open.push_back(&channel);
}

void printerWrite(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
}

void printerWriteInt(PrinterChannel& channel, long value, int width) {
    appendInt(channel.pending, value, width);
}

void printerWriteLine(PrinterChannel& channel, std::string_view text) {
    channel.pending.append(text);
    channel.pending += "\r\n";
    sendLine(channel);
}

void handOverJobsAtInput() {
    console_hooks::addInputStart(handOverWrittenJobs);
}

void handOverWrittenJobs() {
    for (PrinterChannel* channel : channels().open) {
        if (channel->open && channel->written && channel->job >= 0) {
            const Outcome taken = handOver(*channel, console_hooks::keepScreen);
            if (!taken.ok()) {
                runtimeError(RuntimeError::printingFailed, taken.text());
            }
        }
    }
}

Outcome closeAllPrinters() {
    Outcome first;
    for (PrinterChannel* channel : channels().open) {
        if (!channel->open) {
            continue;
        }
        channel->open = false;
        if (channel->handedOver && channel->pending.empty()) {
            continue; // nothing written since its job was handed over
        }
        if (channel->handedOver) {
            startJob(*channel);
        }
        const Outcome closed = channel->job < 0 ? channel->failure : handOver(*channel, nullptr);
        if (!closed.ok() && first.ok()) {
            first = closed;
        }
    }
    channels().open.clear();
    return first;
}
