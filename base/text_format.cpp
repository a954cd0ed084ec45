/*
 * Trims blanks, then eats the text from the front: sign, digits, perhaps # and digits again.
 * Anything left over, as in "1 2", makes the whole text fail.
 */
#include "base/text_format.h"

namespace bsk {

std::optional<std::int16_t> textToWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;

    constexpr long kLimit = 32767;
    // Digits of one radix; stops before the first character that is not one. Values above
    // the limit fail at once, so the sum never grows past it.
    auto accumulate = [&](int radix, long& value) -> bool {
        std::size_t count = 0;
        value = 0;
        for (; count < text.size(); ++count) {
            const char c = text[count];
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'z') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'Z') {
                digit = c - 'A' + 10;
            } else {
                break;
            }
            // A letter or digit too large for the radix fails instead of ending the number: "12a"
            // is refused, not read as 12.
            if (digit >= radix) return false;
            value = value * radix + digit;
            if (value > kLimit) return false;
        }
        // At least one digit is required, which refuses "#7" and "16#".
        if (count == 0) return false;
        text.remove_prefix(count);
        return true;
    };

    long value = 0;
    if (!accumulate(10, value)) return std::nullopt;
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (value < 2 || value > 36) return std::nullopt;
        // The radix goes in as a copy because the call zeroes value before summing: for "16#ff"
        // value goes from 16 to 15, then 15 * 16 + 15 = 255.
        if (!accumulate(static_cast<int>(value), value)) return std::nullopt;
    }
    if (!text.empty()) return std::nullopt;
    return static_cast<std::int16_t>(negative ? -value : value);
}

// The result is a view into the caller's characters, which must outlive it; leading blanks stay.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace bsk
