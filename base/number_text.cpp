#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace bsk {

namespace {

// The text right-aligned with leading blanks in width, built in one piece.
std::string rightAligned(std::string_view text, int width) {
    const std::size_t padding = width > 0 && text.size() < static_cast<std::size_t>(width)
                                    ? static_cast<std::size_t>(width) - text.size()
                                    : 0;
    std::string aligned(padding + text.size(), ' ');
    text.copy(aligned.data() + padding, text.size());
    return aligned;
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

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The seven significant digits of a single-precision magnitude, correctly rounded, as one
// whole number in [10^6, 10^7), and the decimal exponent of the first: the magnitude scaled by
// an exact power of ten into [10^6, 10^7) and rounded to a whole number. False (the caller
// formats instead) for zero, magnitudes outside the range of the exact powers and a scaled
// value so near a half that the rounding of the scaling could decide it.
bool sevenSignificantDigits(double magnitude, std::int64_t& number, int& exponent) {
    if (!(magnitude >= 1e-15 && magnitude < 1e7)) return false;
    std::size_t scale = kSignificantDigits - 1;  // 10^scale brings the first digit to 10^6
    double scaled = magnitude * kExactPowersOfTen[scale];
    while (scaled < 1e6 && scale + 1 < kExactPowersOfTen.size()) {
        scaled = magnitude * kExactPowersOfTen[++scale];
    }
    while (scaled >= 1e7 && scale > 0) scaled = magnitude * kExactPowersOfTen[--scale];
    if (scaled < 1e6 || scaled >= 1e7) return false;
    int power = kSignificantDigits - 1 - static_cast<int>(scale);
    double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    if (fraction > 0.5) whole += 1;
    number = static_cast<std::int64_t>(whole);
    if (number >= 10'000'000) {
        number /= 10;
        ++power;
    }
    if (number < 1'000'000) return false;
    exponent = power;
    return true;
}

// The common case of a real number text: seven significant digits found by
// sevenSignificantDigits, rounded on the next digit at the last decimal shown, as a whole
// number (the value scaled by 10^decimals, with its sign, 0 for a value that rounds to zero),
// whose text putRounded writes. False (the caller takes the general way) for a value that is
// not finite, where sevenSignificantDigits gives up or where decimals are not 0-9.
bool fastRounded(float value, int decimals, std::int64_t& rounded) {
    if (decimals < 0 || decimals > 9 || !std::isfinite(value)) return false;
    std::int64_t number = 0;
    int exponent = 0;
    // Zero (a ratio of no attempts, say) is common: no significant digits to find.
    if (value != 0.0f &&
        !sevenSignificantDigits(std::fabs(static_cast<double>(value)), number, exponent)) {
        return false;
    }
    // number * 10^(exponent - 6) is the value; scaled by 10^decimals and cut there.
    const int shift = exponent - (kSignificantDigits - 1) + decimals;
    std::int64_t magnitude;
    if (shift >= 0) {
        magnitude = number * number_text::kPowersOfTen[static_cast<std::size_t>(shift)];
    } else if (-shift > kSignificantDigits) {
        magnitude = 0;
    } else {
        // The next digit is 5 or more exactly when the rest is at least half the cut.
        // number < 10^7: a 32-bit division, which is several times faster.
        const auto cut =
            static_cast<std::uint32_t>(number_text::kPowersOfTen[static_cast<std::size_t>(-shift)]);
        const auto digits = static_cast<std::uint32_t>(number);
        const std::uint32_t kept = digits / cut;
        magnitude = kept + (digits - kept * cut >= cut / 2 ? 1 : 0);
    }
    rounded = std::signbit(value) ? -magnitude : magnitude;
    return true;
}

// The text of value with decimals (0 or more) where fastRounded gives up, without blanks.
std::string generalRealText(float value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : "Inf";

    // The seven significant digits of the value and the decimal exponent of the first one.
    char significant[kSignificantDigits];
    int significantCount = 0;
    int exponent = 0;
    bool negative = std::signbit(value);
    if (std::int64_t number = 0;
        sevenSignificantDigits(std::fabs(static_cast<double>(value)), number, exponent)) {
        for (int index = kSignificantDigits - 1; index >= 0; --index, number /= 10) {
            significant[index] = static_cast<char>('0' + number % 10);
        }
        significantCount = kSignificantDigits;
    } else {
        // to_chars, unlike printf, does not depend on the locale's decimal point.
        char scientific[32] = {};
        const char* const end = std::to_chars(scientific, scientific + sizeof scientific - 1,
                                              static_cast<double>(value),
                                              std::chars_format::scientific, kSignificantDigits - 1)
                                    .ptr;
        negative = scientific[0] == '-';
        const char* cursor = negative ? scientific + 1 : scientific;
        for (; cursor != end && *cursor != 'e'; ++cursor) {
            if (*cursor != '.' && significantCount < kSignificantDigits)
                significant[significantCount++] = *cursor;
        }
        // The exponent: "e", a sign, two or more digits.
        if (cursor != end) {
            const bool negativeExponent = cursor[1] == '-';
            std::from_chars(cursor + 2, end, exponent);
            if (negativeExponent) exponent = -exponent;
        }
    }

    // The digit at a decimal place (10^place), 0 beyond the significant digits.
    auto digitAt = [&](int place) -> char {
        const int index = exponent - place;
        if (index < 0 || index >= significantCount) return '0';
        return significant[index];
    };

    // The value scaled by 10^decimals, cut after the last decimal, then rounded on the next
    // digit with halves away from zero.
    const int top = std::max(exponent, 0);
    std::string digits(static_cast<std::size_t>(top + decimals + 1), '0');
    for (std::size_t index = 0; index < digits.size(); ++index) {
        digits[index] = digitAt(top - static_cast<int>(index));
    }
    if (digitAt(-decimals - 1) >= '5') incrementDigits(digits);

    const std::size_t firstNonZero = digits.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;
    // Leading zeros go, except the one before the point.
    const std::size_t keepFrom = std::min(zero ? digits.size() : firstNonZero,
                                          digits.size() - static_cast<std::size_t>(decimals) - 1);
    const std::string_view kept = std::string_view(digits).substr(keepFrom);
    const std::string_view whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    const std::string_view fraction = kept.substr(whole.size());
    // A value that rounds to zero is shown without a sign.
    const bool sign = negative && !zero;
    std::string text;
    text.reserve((sign ? 1 : 0) + whole.size() + (decimals > 0 ? 1 : 0) + fraction.size());
    if (sign) text += '-';
    text += whole;
    if (decimals > 0) text += '.';
    text += fraction;
    return text;
}

}  // namespace

bool putReal(char* out, float value, int decimals, int width) {
    if (width <= 0) return false;
    if (decimals < 0) decimals = 0;
    const auto fieldWidth = static_cast<std::size_t>(width);
    if (std::int64_t rounded = 0; fastRounded(value, decimals, rounded)) {
        const std::size_t length = roundedTextLength(rounded, decimals);
        if (length > fieldWidth) return false;
        std::fill_n(out, fieldWidth - length, ' ');
        // putRounded may fill bytes past the end of its text: written in a room of its own.
        char text[kNumberTextRoom];
        putRounded(text, rounded, decimals);
        std::copy_n(text, length, out + (fieldWidth - length));
        return true;
    }
    const std::string text = generalRealText(value, decimals);
    if (text.size() > fieldWidth) return false;
    std::fill_n(out, fieldWidth - text.size(), ' ');
    std::copy_n(text.data(), text.size(), out + (fieldWidth - text.size()));
    return true;
}

std::string realText(float value, int decimals, int width) {
    if (decimals < 0) decimals = 0;
    if (std::int64_t rounded = 0; fastRounded(value, decimals, rounded)) {
        char text[kNumberTextRoom];
        const auto length = static_cast<std::size_t>(putRounded(text, rounded, decimals) - text);
        return rightAligned({text, length}, width);
    }
    return rightAligned(generalRealText(value, decimals), width);
}

std::string wholeNumberText(long value, int width) {
    char text[kNumberTextRoom];
    const auto length = static_cast<std::size_t>(putWhole(text, value) - text);
    return rightAligned({text, length}, width);
}

}  // namespace bsk
