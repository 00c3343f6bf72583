// The keys a window presenter keeps for the reader: kept only while the
// reader wants the window's keys, first in first out. Shared by the desktop's
// window and the page's canvas.
#pragma once

#include "text/keys.h"

#include <cstddef>
#include <vector>

class WindowKeys {
  public:
    // Whether keys are kept; either way, those kept so far are dropped.
    void setKeeping(bool keep) {
        keeping_ = keep;
        clear();
    }
    bool keeping() const { return keeping_; }

    void push(const Key& key) {
        if (keeping_) {
            keys_.push_back(key);
        }
    }

    // The oldest key kept, if there is one.
    bool take(Key& key) {
        if (next_ == keys_.size()) {
            return false;
        }
        key = keys_[next_++];
        if (next_ == keys_.size()) {
            clear();
        }
        return true;
    }

    bool empty() const { return next_ == keys_.size(); }
    void clear() {
        keys_.clear();
        next_ = 0;
    }

  private:
    bool keeping_ = false;
    std::vector<Key> keys_;
    std::size_t next_ = 0; // the oldest key not yet taken
};
