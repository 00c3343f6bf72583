// The outcome of an operation that can fail: success, or why not. One shape
// for every failure the platform layer reports: the system's error number
// where the system said why, else words of our own.
#pragma once

#include <string>
#include <string_view>
#include <utility>

class Outcome {
  public:
    Outcome() = default; // success
    static Outcome fromErrno(int error) { return Outcome(error, {}); }
    static Outcome because(std::string_view why) { return Outcome(0, std::string(why)); }

    bool ok() const { return error_ == 0 && why_.empty(); }
    // The system's error number; 0 where it is not the system's.
    int error() const { return error_; }
    // What went wrong, for a message ("" on success).
    std::string text() const;

  private:
    Outcome(int error, std::string why) : error_(error), why_(std::move(why)) {}
    int error_ = 0;
    std::string why_;
};
