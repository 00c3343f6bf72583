// The printer of the web build: each channel opened on "prn" is one print
// job, its text (lines ending with CR LF) handed to the page a line at a
// time, which offers it as a download once the program stops writing to it (at its
// next wait for a key, or at its end): birth-tables-19-days-... or
// birth-tables-24-hours-YYYYMMDD-HHMMSS.txt, named by the table it holds.
#include "printer/printer.h"

#include "console/console.h"
#include "printer/backend.h"

#include <emscripten.h>
#include <string>
#include <vector>

namespace {

struct Job {
    PrinterChannel* channel;
    int id;
    const char* kind; // the table it holds, for its file name
};
std::vector<Job> jobs;
int lastId = 0;

// The next piece of job `id`'s text; the page joins the pieces and offers
// the job when the program next waits.
EM_JS(void, pagePrintJob, (int id, const char* kind, const char* data, int size), {
    const page = globalThis.organclockPage;
    if (page) {
        page.print(id, UTF8ToString(kind), HEAPU8.slice(data, data + size));
    }
});

Job* jobOf(PrinterChannel& channel) {
    for (Job& job : jobs) {
        if (job.channel == &channel) {
            return &job;
        }
    }
    return nullptr;
}

void send(PrinterChannel& channel) {
    Job* job = jobOf(channel);
    if (job == nullptr || channel.pending.empty()) {
        return;
    }
    // The 24-hour table says so in its heading; the other is the nineteen-day table.
    if (channel.pending.find("activity for 24 hours") != std::string::npos) {
        job->kind = "24-hours";
    }
    pagePrintJob(job->id, job->kind, channel.pending.data(),
                 static_cast<int>(channel.pending.size()));
    channel.pending.clear();
}

int closeAtEnd(int exitCode) {
    closeAllPrinters();
    return exitCode;
}

} // namespace

void printerSendLine(PrinterChannel& channel) {
    send(channel);
}

void rewritePrinter(PrinterChannel& channel, std::string_view device) {
    (void)device; // "prn" is the only device the programs open
    addExitHook(closeAtEnd);
    channel.pending.clear();
    channel.open = true;
    channel.broken = false;
    jobs.push_back({&channel, ++lastId, "19-days"});
}

int closeAllPrinters(std::string* why) {
    (void)why; // a download does not fail
    for (const Job& job : jobs) {
        if (job.channel->open) {
            send(*job.channel); // text after the last line end still belongs to the job
            job.channel->open = false;
        }
    }
    jobs.clear();
    return 0;
}
