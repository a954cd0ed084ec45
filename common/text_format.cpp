#include "common/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace bsk {

namespace {

std::string rightAligned(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// Adds one to a string of decimal digits, growing it on a carry out of the first digit.
void incrementDigits(std::string& digits) {
    for (auto position = digits.rbegin(); position != digits.rend(); ++position) {
        if (*position != '9') {
            ++*position;
            return;
        }
        *position = '0';
    }
    digits.insert(digits.begin(), '1');
}

constexpr int kSignificantDigits = 7;

}  // namespace

std::string wholeNumberText(long value, int width) {
    return rightAligned(std::to_string(value), width);
}

std::string realText(float value, int decimals, int width) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return rightAligned(std::isnan(value) ? "NaN" : "Inf", width);

    // The seven significant digits of the value and the decimal exponent of the first one.
    // to_chars, unlike printf, does not depend on the locale's decimal point.
    char scientific[32] = {};
    std::to_chars(scientific, scientific + sizeof scientific - 1, static_cast<double>(value),
                  std::chars_format::scientific, kSignificantDigits - 1);
    const bool negative = scientific[0] == '-';
    const char* mantissa = negative ? scientific + 1 : scientific;
    std::string significant;
    const char* cursor = mantissa;
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') significant.push_back(*cursor);
    }
    const int exponent = std::atoi(cursor + 1);

    // The digit at a decimal place (10^place), 0 beyond the significant digits.
    auto digitAt = [&](int place) -> char {
        const int index = exponent - place;
        if (index < 0 || index >= static_cast<int>(significant.size())) return '0';
        return significant[static_cast<std::size_t>(index)];
    };

    // The value scaled by 10^decimals, cut after the last decimal, then rounded on the next
    // digit with halves away from zero.
    std::string digits;
    for (int place = std::max(exponent, 0); place >= -decimals; --place) {
        digits.push_back(digitAt(place));
    }
    if (digitAt(-decimals - 1) >= '5') incrementDigits(digits);

    const std::size_t firstNonZero = digits.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;
    // Leading zeros go, except the one before the point.
    const std::size_t keepFrom = std::min(zero ? digits.size() : firstNonZero,
                                          digits.size() - static_cast<std::size_t>(decimals) - 1);
    digits.erase(0, keepFrom);
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    // A value that rounds to zero is shown without a sign.
    if (negative && !zero) digits.insert(digits.begin(), '-');
    return rightAligned(std::move(digits), width);
}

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
            if (digit >= radix) return false;
            value = value * radix + digit;
            if (value > kLimit) return false;
        }
        if (count == 0) return false;
        text.remove_prefix(count);
        return true;
    };

    long value = 0;
    if (!accumulate(10, value)) return std::nullopt;
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (value < 2 || value > 36) return std::nullopt;
        if (!accumulate(static_cast<int>(value), value)) return std::nullopt;
    }
    if (!text.empty()) return std::nullopt;
    return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace bsk
