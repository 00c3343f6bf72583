// Fuzzes the console's input decoding: the key decoder, the line reader and
// the number, real, text and character reads, over input from a buffer.
//
// The first bytes choose the reads, the rest is the input. Asserted: a text
// answer keeps its limit, keys are 0..255, the second code of a key without a
// character is the scan code of a key a byte stream can give (Ctrl-@ and the
// keys of the terminals' sequences), a key is taken only once it is whole
// (more bytes never change it), a sequence is at most 32 bytes and every end
// is run-time error 100 (the end of input) or 106 (a malformed number), its
// report saying which.
#include "console/console.h"
#include "console/test_seams.h"
#include "system/os.h"
#include "system/test_seams.h"
#include "text/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The second codes that keys from a byte stream have: Ctrl-@ for a NUL byte;
// Shift+Tab; F1..F10; Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del;
// Ctrl+Left and Ctrl+Right; F11; Ctrl+Up, Ctrl+Down; Alt+Up, Alt+Left,
// Alt+Right, Alt+Down.
bool isStreamScan(int code) {
    constexpr int scans[] = {3,  15, 59, 60, 61, 62, 63,  64,  65,  66,  67,  68,  71,  72,  73, 75,
                             77, 79, 80, 81, 82, 83, 115, 116, 133, 141, 145, 152, 155, 157, 160};
    for (int scan : scans) {
        if (code == scan) {
            return true;
        }
    }
    return false;
}

bool sameKey(const DecodedKey& a, const DecodedKey& b) {
    return a.length == b.length && a.none == b.none && a.sequence == b.sequence &&
           a.key.code == b.key.code && a.key.scan == b.key.scan &&
           a.key.character == b.key.character && a.carriageReturn == b.carriageReturn;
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
            const std::string_view rest = bytes.substr(pos);
            DecodedKey decoded = decodeKey(rest, true, form);
            check(decoded.length >= 1 && decoded.length <= maxSequenceLength,
                  "a complete key takes 1 to 32 bytes");
            check(decoded.key.code >= 0 && decoded.key.code <= 255, "key codes are 0..255");
            check(decoded.none || decoded.key.code != 0 || isStreamScan(decoded.key.scan),
                  "keys without a character are those a byte stream can give");
            const bool introduced =
                rest.size() > 1 && rest[0] == '\x1b' && (rest[1] == '[' || rest[1] == 'O');
            check(decoded.sequence == introduced, "ESC [ and ESC O start a sequence");
            check(!decoded.none || decoded.sequence, "only a sequence gives no key");
            if (rest.substr(0, 2) == "\x1b[" && rest.size() > 2 && rest[2] >= 'A' &&
                rest[2] <= 'D') {
                check(!decoded.none && decoded.key.code == 0 && decoded.length == 3,
                      "an arrow is its scan code");
            }
            // Decoded from fewer bytes, more to come: the same key, or a wait
            // (for the keys of more than one byte: ESC's, UTF-8's).
            const bool longer = rest[0] == '\x1b' || (rest[0] & 0x80) != 0;
            for (std::size_t shorter = 1;
                 longer && shorter < rest.size() && shorter <= maxSequenceLength; ++shorter) {
                const DecodedKey early = decodeKey(rest.substr(0, shorter), false, form);
                check(early.length == 0 || sameKey(early, decodeKey(rest, false, form)),
                      "a key is taken only once it is whole");
                if (early.length != 0) {
                    break;
                }
            }
            pos += decoded.length;
        }
    }
}

std::string reported; // the program's lines on standard error, this input's

ssize_t keepErrors(int fd, const void* data, std::size_t size) {
    if (fd != 2) {
        return os::systemCalls.write(fd, data, size);
    }
    reported.append(static_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test_seams::setEndSeam(test_seams::throwProgramEnded);
    os::calls.write = keepErrors;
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
    reported.clear();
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
                      "the second code is that of a key a byte stream can give");
                scanPending = !scanPending && key == 0;
                break;
            }
            }
        }
    } catch (const test_seams::ProgramEnded& end) {
        check(end.exitCode == 100 || end.exitCode == 106, "every end is 100 or 106");
        check(reported.rfind("Runtime error " + std::to_string(end.exitCode) + "\n", 0) == 0,
              "the end's report is written first");
    }
    return 0;
}
