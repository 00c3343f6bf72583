// The print back end of --print-to: each job collects in memory and is
// written as one file when it is handed over.
#include "printer/folder_backend.h"

#include "system/lasting.h"
#include "system/whole_file.h"
#include "text/utf8.h"

#include <vector>

namespace {

struct FolderJob {
    std::string table; // "19-days", "24-hours"
    std::string text;  // what has been sent so far
};

// The name of a job holding `table` handed over now, before any -2.
std::string printedFileName(std::string_view program, std::string_view table) {
    return std::string(program) + "-" + std::string(table) + "-" + localTimeStamp() + ".txt";
}

class FolderBackend final : public PrintBackend {
  public:
    int start(std::string_view table, Outcome& /*status*/) override {
        jobs_.push_back({std::string(table), {}});
        return static_cast<int>(jobs_.size() - 1);
    }

    Outcome send(int job, std::string_view text) override {
        jobs_[static_cast<std::size_t>(job)].text.append(text);
        return {};
    }

    Outcome finish(int job, std::string_view rest, void (* /*meanwhile*/)()) override {
        FolderJob& folderJob = jobs_[static_cast<std::size_t>(job)];
        folderJob.text.append(rest);
        const std::string path = folder_ + printedFileName(program_, folderJob.table);
        const FileWritten written = writeWholeFile(path, folderJob.text.data(),
                                                   folderJob.text.size(), Placing::keepExisting);
        folderJob.text = std::string(); // the job is over
        if (!written.status.ok()) {
            // One line of the report, whatever bytes the folder's name holds.
            return Outcome::because("the printed table cannot be saved as " +
                                    printableUtf8(path, std::string::npos) + ": " +
                                    written.status.text());
        }
        return {};
    }

    void keepIn(std::string_view program, std::string folder) {
        program_ = program;
        folder_ = std::move(folder);
        if (!folder_.empty() && folder_.back() != '/') {
            folder_ += '/';
        }
    }

  private:
    std::string program_;
    std::string folder_; // with its final '/'
    std::vector<FolderJob> jobs_;
};

} // namespace

PrintBackend& folderPrintBackend(std::string_view program, std::string folder) {
    FolderBackend& backend = lasting<FolderBackend>();
    backend.keepIn(program, std::move(folder));
    return backend;
}
