#include "console/private/line_editor.h"

#include "screen/text_screen.h"
#include "text/cp866.h"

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
            appendUtf8(line_, key.character);
            ++characters_;
            if (echo_ != nullptr) {
                echo_->put(key.character);
            }
        }
    } else if (key.code != 0 && rawBytes_) {
        addRawByte(key.code);
    }
    return false;
}

void LineEditor::backspace() {
    if (line_.empty()) {
        return;
    }
    std::size_t start = line_.size() - 1;
    while (start > 0 && isUtf8Continuation(static_cast<unsigned char>(line_[start]))) {
        --start;
    }
    line_.erase(start);
    --characters_;
    if (echo_ != nullptr) {
        echo_->back();
    }
}

// The pieces of a character go where its first byte went.
void LineEditor::addRawByte(int byte) {
    if (!isUtf8Continuation(static_cast<unsigned char>(byte))) {
        droppingBytes_ = characters_ >= lineLimit;
        characters_ += droppingBytes_ ? 0 : 1;
    }
    if (!droppingBytes_) {
        line_.push_back(static_cast<char>(byte));
    }
}
