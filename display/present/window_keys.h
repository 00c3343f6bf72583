// The keys a window presenter keeps for the reader: collected only while the
// reader wants the window's keys, first in first out. Shared by the desktop's
// window and the page's canvas.
#pragma once

#include "text/keys.h"

#include <deque>

class WindowKeys {
  public:
    // Whether keys are kept; either way, those kept so far are dropped.
    void setCollecting(bool collect) {
        collecting_ = collect;
        keys_.clear();
    }
    bool collecting() const { return collecting_; }

    void push(const Key& key) {
        if (collecting_) {
            keys_.push_back(key);
        }
    }

    // The oldest key kept, if there is one.
    bool take(Key& key) {
        if (keys_.empty()) {
            return false;
        }
        key = keys_.front();
        keys_.pop_front();
        return true;
    }

    bool empty() const { return keys_.empty(); }
    void clear() { keys_.clear(); }

  private:
    bool collecting_ = false;
    std::deque<Key> keys_;
};
