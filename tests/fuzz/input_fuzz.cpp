// Fuzzes the console's input decoding: the key decoder, the line reader and
// the number, real, text and character reads, over input from a buffer.
//
// The first bytes choose the reads, the rest is the input. Asserted: a text
// answer keeps its limit, keys are 0..255, the second code of a key without a
// character is an arrow's (or Ctrl-@'s) scan code, and every end is run-time error 100 (the
// end of input) or 106 (a malformed number).
#include "console/console.h"
#include "console/test_seams.h"
#include "system/test_seams.h"
#include "text/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The second codes that keys from a byte stream have: the arrows, and Ctrl-@
// for a NUL byte.
bool isStreamScan(int code) {
    return code == 72 || code == 75 || code == 77 || code == 80 || code == 3;
}

// UTF-8 characters as the text read counts them: a lead byte with at most
// the continuation bytes it announces.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    int continuing = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80 && continuing > 0) {
            --continuing;
            continue;
        }
        ++count;
        continuing = (byte & 0xE0) == 0xC0   ? 1
                     : (byte & 0xF0) == 0xE0 ? 2
                     : (byte & 0xF8) == 0xF0 ? 3
                                             : 0;
    }
    return count;
}

void decodeEveryPrefix(std::string_view bytes) {
    for (KeyBytes form : {KeyBytes::single, KeyBytes::utf8}) {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            DecodedKey decoded = decodeKey(bytes.substr(pos), true, form);
            check(decoded.length >= 1 && decoded.length <= 4, "a complete key takes 1 to 4 bytes");
            check(decoded.key.code >= 0 && decoded.key.code <= 255, "key codes are 0..255");
            check(decoded.key.code != 0 || isStreamScan(decoded.key.scan),
                  "keys without a character are the arrows and Ctrl-@");
            if (bytes.substr(pos, 2) == "\x1b[" && pos + 2 < bytes.size() &&
                bytes[pos + 2] >= 'A' && bytes[pos + 2] <= 'D') {
                check(decoded.key.code == 0 && decoded.length == 3, "an arrow is its scan code");
            }
            pos += decoded.length;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test_seams::setEndSeam(test_seams::throwProgramEnded);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view script(reinterpret_cast<const char*>(data), 4 < size ? 4 : size - 1);
    const std::string_view input(reinterpret_cast<const char*>(data) + script.size(),
                                 size - script.size());
    decodeEveryPrefix(input);
    test_seams::useInput(input);
    bool scanPending = false;
    try {
        for (std::size_t round = 0; round < 64; ++round) {
            const auto op =
                static_cast<unsigned char>(script[round % script.size()] >> (round / 4 % 4 * 2));
            switch (scanPending ? 5 : op % 6) {
            case 0:
                readNumber();
                break;
            case 1:
                readNumberAndLine();
                break;
            case 2:
                readReal();
                break;
            case 3: {
                const std::size_t limit = 1 + op / 6 % 30;
                const std::string text = readText(limit);
                check(characters(text) <= limit, "a text answer keeps its limit");
                check(text.size() <= 4 * limit, "a character has at most 4 bytes");
                break;
            }
            case 4:
                (op & 0x40) != 0 ? discardLine() : static_cast<void>(readChar());
                break;
            default: {
                const int key = readKey();
                check(key >= 0 && key <= 255, "keys are 0..255");
                check(!scanPending || isStreamScan(key),
                      "the second code is an arrow's or Ctrl-@'s");
                scanPending = !scanPending && key == 0;
                break;
            }
            }
        }
    } catch (const test_seams::ProgramEnded& end) {
        check(end.exitCode == 100 || end.exitCode == 106, "every end is 100 or 106");
    }
    return 0;
}
