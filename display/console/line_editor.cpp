#include "console/private/line_editor.h"

#include "screen/text_screen.h"
#include "text/utf8.h"

bool LineEditor::take(const Key& key) {
    if (key.code == keys::enter && key.character == 0) {
        if (echo_ != nullptr) {
            echo_->lineEnd();
        }
        return true;
    }
    if (key.code == keys::backspace && key.character == 0) {
        backspace();
        return false;
    }
    if (key.character != 0) {
        if (characters_ < lineLimit) {
            const std::size_t before = line_.size();
            appendUtf8(line_, key.character);
            lengths_.push_back(line_.size() - before);
            ++characters_;
            if (echo_ != nullptr) {
                echo_->put(key.character);
            }
        }
    } else if (key.code != 0 && rawBytes_) {
        addRawByte(key.code);
    } else if (key.code >= 0x80 && key.scan == 0) {
        addStrayByte(key.code);
    }
    return false;
}

void LineEditor::backspace() {
    if (lengths_.empty()) {
        return;
    }
    line_.erase(line_.size() - lengths_.back());
    lengths_.pop_back();
    --characters_;
    if (echo_ != nullptr) {
        echo_->back();
    }
}

// The pieces of a character go where its first byte went.
void LineEditor::addRawByte(int byte) {
    const bool continuing =
        isUtf8Continuation(static_cast<unsigned char>(byte)) && !lengths_.empty();
    if (!continuing) {
        droppingBytes_ = characters_ >= lineLimit;
        if (!droppingBytes_) {
            ++characters_;
            lengths_.push_back(0);
        }
    }
    if (!droppingBytes_) {
        line_.push_back(static_cast<char>(byte));
        ++lengths_.back();
    }
}

// A byte that belongs to no UTF-8 character is one character of its own: it
// goes into the line as it came (the printer and the screen show it as "?").
void LineEditor::addStrayByte(int byte) {
    if (characters_ >= lineLimit) {
        return;
    }
    line_.push_back(static_cast<char>(byte));
    lengths_.push_back(1);
    ++characters_;
    if (echo_ != nullptr) {
        echo_->put(U'\uFFFD');
    }
}
