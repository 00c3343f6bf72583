/*
 * Takes in a number byte by byte, then judges it as a whole. add() sorts the bytes into sign,
 * whole digits, mark and fraction, and never stops early, so integer(), real() and report() are
 * called once the token is complete.
 */
#include "console/private/number_token.h"

#include "text/utf8.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

void NumberToken::add(char c) {
    if (length < keptBytes) {
        quoted += c;
    }
    ++length;
    if (length == 1 && (c == '+' || c == '-')) {
        negative = c == '-';
        return;
    }
    // Only the first mark is kept; a second one, as in "1.2.3", falls through to the digit test
    // and spoils the token.
    if ((c == '.' || c == ':' || c == ',') && !hasPoint()) {
        mark = c;
        return;
    }
    if (c < '0' || c > '9') {
        wellFormed = false;
        return;
    }
    if (hasPoint()) {
        if (fraction.size() < keptDigits) {
            fraction += c;
        }
    } else {
        // Leading zeros are dropped and use up no room: "007" keeps "7", while "0" leaves `whole`
        // empty with hasWhole set.
        if (!(whole.empty() && c == '0') && whole.size() < keptDigits) {
            whole += c;
        }
        hasWhole = true;
    }
}

std::optional<int16_t> NumberToken::integer() const {
    // At most ten digits, so stoll cannot overflow.
    if (!wellFormed || hasPoint() || !hasWhole || whole.size() > 10) {
        return std::nullopt;
    }
    long long value = whole.empty() ? 0 : std::stoll(whole);
    if (value > (negative ? 2147483648LL : 2147483647LL)) {
        return std::nullopt;
    }
    if (negative) {
        value = -value;
    }
    // The low 16 bits are kept, so larger values wrap: 40000 gives -25536, 70000 gives 4464.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

std::optional<double> NumberToken::real(bool& outOfRange, bool clockTime) const {
    outOfRange = false;
    if (!wellFormed || !hasWhole || (hasPoint() && fraction.empty())) {
        return std::nullopt;
    }
    // With clockTime "8:30" reads as 8.30, but "8:3" is refused.
    if (hasPoint() && mark != '.' && !(clockTime && fraction.size() == 2)) {
        return std::nullopt;
    }
    std::string digits = whole.empty() ? "0" : whole;
    if (!fraction.empty()) {
        digits += '.';
        digits += fraction;
    }
    double value = 0;
#ifdef __EMSCRIPTEN__
    // emscripten's C++ library has no from_chars for double; strtod reads
    // these digits alike (no locale is set) and reports a range error alike.
    errno = 0;
    value = std::strtod(digits.c_str(), nullptr);
    const std::errc ec = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#else
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
#endif
    // add() stops storing at keptDigits, so a full `whole` may have lost digits and its magnitude
    // is unknown.
    if (ec != std::errc() || whole.size() >= keptDigits) {
        outOfRange = true;
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string NumberToken::report(const char* what) const {
    std::string detail = what;
    detail += ": \"";
    std::size_t used = 0;
    detail += printableUtf8(quoted, std::string_view::npos, quotedBytes, &used);
    // `length` also counts bytes add() did not keep.
    if (length > used) {
        detail += "...";
    }
    detail += '"';
    return detail;
}
