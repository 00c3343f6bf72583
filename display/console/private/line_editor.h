// A line typed key by key, as the window's (and a scripted --window run's)
// keys make it: a key that types a character adds it, Backspace takes the last
// whole character away, Enter ends the line. A byte of scripted input that
// belongs to no UTF-8 character (a key of that code without a character or a
// scan code) goes into the line as it came, one character shown as "?", as a
// terminal puts it into its line. Every other key is ignored. At most
// lineLimit characters are kept; further ones are dropped. Pure: what it
// shows goes to the text screen it is given.
#pragma once

#include "text/keys.h"

#include <cstddef>
#include <string>
#include <vector>

class TextScreen;

class LineEditor {
  public:
    static constexpr std::size_t lineLimit = 255;

    // `rawBytes`: keys are bytes from the terminal, and a byte that types no
    // character of its own (a piece of a UTF-8 character, a control code)
    // still goes into the line, as the terminal would have put it there.
    // `echo`: where the line is shown as it is typed; nullptr for nowhere.
    LineEditor(bool rawBytes, TextScreen* echo) : rawBytes_(rawBytes), echo_(echo) {}

    // Takes one key; true when it ended the line.
    bool take(const Key& key);
    // The line typed (UTF-8, without its end).
    const std::string& line() const { return line_; }
    std::string takeLine() { return std::move(line_); }

  private:
    void backspace();
    void addRawByte(int byte);
    void addStrayByte(int byte);

    bool rawBytes_;
    TextScreen* echo_;
    std::string line_;
    std::vector<std::size_t> lengths_; // the bytes of each character of the line, in order
    std::size_t characters_ = 0;
    bool droppingBytes_ = false; // the pieces of a character beyond the limit
};
