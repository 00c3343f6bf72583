// The printer of the web build: each channel opened on "prn" is one print
// job, its text (lines ending with CR LF) collected and handed to the page,
// which offers it as a download once the program stops writing to it (at its
// next wait for a key, or at its end): birth-tables-19-days-... or
// birth-tables-24-hours-YYYYMMDD-HHMMSS.txt, named by the table it holds.
#include "printer.h"

#include "console.h"
#include "private/printer_backend.h"

#include <emscripten.h>
#include <string>
#include <vector>

namespace {

struct Job {
    PrinterChannel* channel;
    int id;
    std::string text; // all of the job sent so far
};
std::vector<Job> jobs;
int lastId = 0;

// All the text of job `id` so far; the page offers the job when the program
// next waits.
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

// The table a job holds, for its file name: the 24-hour table says so in its
// heading, the other is the nineteen-day table.
const char* kindOf(const std::string& text) {
    return text.find("activity for 24 hours") != std::string::npos ? "24-hours" : "19-days";
}

void send(PrinterChannel& channel) {
    Job* job = jobOf(channel);
    if (job == nullptr || channel.pending.empty()) {
        return;
    }
    job->text += channel.pending;
    channel.pending.clear();
    pagePrintJob(job->id, kindOf(job->text), job->text.data(), static_cast<int>(job->text.size()));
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
    jobs.push_back({&channel, ++lastId, {}});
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
