/*
 * Formats into a stack buffer first, because the count of digits, sign included, decides how many
 * blanks go in front.
 */
#include "text/decimal.h"

#include <array>
#include <charconv>

void appendInt(std::string& text, long value, int width) {
    std::array<char, 24> digits{};
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    (void)ec;
    const auto length = static_cast<std::size_t>(end - digits.data());
    // A number as long as `width` or longer is appended whole, and the unsigned subtraction cannot
    // wrap.
    if (width > 0 && length < static_cast<std::size_t>(width)) {
        text.append(static_cast<std::size_t>(width) - length, ' ');
    }
    text.append(digits.data(), length);
}
