/*
 * Stands in for a window by writing the shown surface to numbered picture files. show() only
 * remembers the surface; refresh() and checkpoint() then write it through a cache that encodes
 * equal pictures once. The counter and the cache live outside the presenter, so a later presenter
 * carries on with both.
 */
#include "present/snapshots.h"

#include "present/picture_cache.h"
#include "present/picture_file.h"
#include "system/ends.h"
#include "system/os.h"

#include "system/lasting.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct SnapshotsState {
    int written = 0; // snapshots written so far in this run
    // The run's pictures, each encoded once (the encoder is the platform's,
    // the same for the whole run).
    std::unique_ptr<PictureCache> cache;
};
SnapshotsState& snapshots() {
    return lasting<SnapshotsState>();
}

class Snapshots final : public Presenter {
  public:
    Snapshots(std::string_view name, std::string folder,
              std::vector<uint8_t> (*encode)(const uint8_t* pixels))
        : name_(name), folder_(std::move(folder)) {
        // Only the first presenter's encoder is used; later ones find the cache made, and
        // pictures() relies on it being there.
        if (snapshots().cache == nullptr) {
            snapshots().cache = std::make_unique<PictureCache>(encode);
        }
        // An empty folder stays empty, so the files go to the current folder and not to "/".
        if (!folder_.empty() && folder_.back() != '/') {
            folder_ += '/';
        }
    }

    void show(Surface& surface) override { shown_ = &surface; }
    bool changed() override { return false; }
    void refresh() override { write(); }
    void checkpoint() override { write(); }
    void setCursor(const ScreenRect&, uint8_t) override {} // never in a snapshot
    void keepKeys(bool) override {}
    void setTitle(std::string_view) override {}
    void showMessage(std::string_view) override {}
    bool watched() const override { return false; }

    // Keys come from standard input: it is waited for as it is.
    PresenterEvent nextEvent(Wait wait) override {
        // Descriptor 0 is waited for without a time limit. The end of input wakes the wait as
        // well, so inputReady does not promise a byte.
        if (wait == Wait::forKeyOrInput) {
            pollfd input{0, POLLIN, 0};
            os::retry([&] { return os::calls.poll(&input, 1, -1); });
            return {PresenterEvent::Kind::inputReady, {}};
        }
        // No key can come, so a wait that is not for input is told closed at once instead of
        // sleeping for good.
        return {wait == Wait::no ? PresenterEvent::Kind::none : PresenterEvent::Kind::closed, {}};
    }

  private:
    static PictureCache& pictures() { return *snapshots().cache; }

    void write() {
        if (shown_ == nullptr || failed_) {
            return;
        }
        char number[16];
        // Counted up before use, so the first file is 0001.png. From 10000 on the number grows
        // wider; the longest int gives 14 characters and the final zero, which fit in 16.
        std::snprintf(number, sizeof number, "%04d.png", ++snapshots().written);
        const std::string path = folder_ + number;
        const Outcome written =
            writePictureFile(path, pictures().pngOf(*shown_), Placing::replace).status;
        if (!written.ok()) {
            failed_ = true; // no more snapshots on the way out
            errorLine(name_ + ": cannot write the snapshot " + path + ": " + written.text());
            endProgram(1);
        }
    }

    std::string name_;
    std::string folder_;
    Surface* shown_ = nullptr;
    bool failed_ = false;
};

} // namespace

std::unique_ptr<Presenter> openSnapshots(std::string_view name, std::string folder,
                                         std::vector<uint8_t> (*encode)(const uint8_t* pixels)) {
    return std::make_unique<Snapshots>(name, std::move(folder), encode);
}
