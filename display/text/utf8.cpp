/*
 * Decodes, checks and encodes UTF-8. The two cleaning functions walk their input with decodeUtf8,
 * which reports a sequence's end through the position it moves, and then copy the original bytes
 * or write a '?'. A malformed sequence moves the position by one byte only, so both loops advance
 * and a good character right after a bad byte is still found.
 */
#include "text/utf8.h"

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        if (decodeUtf8(bytes, pos) < 0) {
            out += '?';
        } else {
            out.append(bytes.substr(start, pos - start));
        }
    }
    return out;
}

std::string printableUtf8(std::string_view bytes, std::size_t maxCharacters, std::size_t maxBytes,
                          std::size_t* used) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t characters = 0; pos < bytes.size() && characters < maxCharacters;
         ++characters) {
        std::size_t next = pos;
        const long cp = decodeUtf8(bytes, next);
        // The limit is tested on the character's end: with a limit of 4, a three-byte character
        // starting at byte 2 would end at 5 and is left out whole.
        if (next > maxBytes) {
            break;
        }
        // A malformed sequence comes back as -1, which is below 0x20, so this test also turns bad
        // bytes into '?'.
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (control) {
            out += '?';
        } else {
            out.append(bytes.substr(pos, next - pos));
        }
        pos = next;
    }
    if (used != nullptr) {
        *used = pos;
    }
    return out;
}

long decodeUtf8(std::string_view text, std::size_t& pos) {
    // There is no bounds check here: the position must be below the size.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const auto length = static_cast<std::size_t>(utf8Length(lead));
    if (length == 1) {
        ++pos;
        return -1;
    }
    // By the sequence's length: the lead byte's bits, the least code point.
    constexpr unsigned char leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    constexpr char32_t leastOf[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t cp = lead & leadBits[length];
    const char32_t least = leastOf[length];
    if (text.size() - pos < length) {
        ++pos;
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!isUtf8Continuation(next)) {
            ++pos;
            return -1;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the least value 0x80 for two bytes, and is refused as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += length;
    return static_cast<long>(cp);
}

void appendUtf8(std::string& out, char32_t cp) {
    // U+20AC takes the three-byte branch and gives E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}
