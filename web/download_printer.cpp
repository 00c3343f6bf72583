// The print back end of the web build: each job is handed to the page a line
// at a time, which offers it as a download once the job is complete (at the
// program's next input operation, or at its end), named by the table it
// holds: birth-tables-19-days-YYYYMMDD-HHMMSS.txt, birth-tables-24-hours-....txt.
#include "download_printer.h"

#include "system/lasting.h"

#include <emscripten.h>
#include <string>
#include <vector>

namespace {

// The next piece of job `id`'s text; the page joins the pieces.
EM_JS(void, pagePrintJob, (int id, const char* table, const char* data, int size), {
    const page = Module["organclockPage"];
    if (page) {
        page.print(id, UTF8ToString(table), HEAPU8.slice(data, data + size));
    }
});

// Job `id` is complete: the page offers it.
EM_JS(void, pagePrintDone, (int id), {
    const page = Module["organclockPage"];
    if (page && page.printDone) {
        page.printDone(id);
    }
});

class Downloads final : public PrintBackend {
  public:
    int start(std::string_view table, Outcome&) override {
        tables_.emplace_back(table);
        return static_cast<int>(tables_.size() - 1);
    }

    Outcome send(int job, std::string_view text) override {
        if (!text.empty()) {
            pagePrintJob(job + 1, tables_[static_cast<std::size_t>(job)].c_str(), text.data(),
                         static_cast<int>(text.size()));
        }
        return {};
    }

    // A download does not fail.
    Outcome finish(int job, std::string_view rest, void (* /*meanwhile*/)()) override {
        send(job, rest);
        pagePrintDone(job + 1);
        return {};
    }

  private:
    std::vector<std::string> tables_;
};

} // namespace

PrintBackend& downloadPrintBackend() {
    return lasting<Downloads>();
}
