#include "base/text_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

constexpr std::array<std::int64_t, 10> kWholePowersOfTen = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// The common case of realText: seven significant digits found by sevenSignificantDigits,
// rounded on the next digit at the last decimal shown, as a whole number (the value scaled by
// 10^decimals) and the length of its text, so that the text can be written straight into its
// place.
struct FastReal {
    std::uint64_t rounded = 0;  // the value times 10^decimals, rounded, without its sign
    int decimals = 0;
    bool sign = false;       // a minus sign (not for a value that rounds to zero)
    std::size_t length = 0;  // the characters of the text, without blanks
};

// The FastReal of rounded (the magnitude times 10^decimals) of a value, negative or not.
FastReal fastRealOf(std::uint64_t rounded, int decimals, bool negative) {
    // At least decimals + 1 digits, a point before the decimals.
    std::size_t digitCount = 1;
    for (std::uint64_t rest = rounded / 10; rest > 0; rest /= 10) ++digitCount;
    digitCount = std::max(digitCount, static_cast<std::size_t>(decimals) + 1);
    FastReal real;
    real.rounded = rounded;
    real.decimals = decimals;
    real.sign = negative && rounded != 0;
    real.length = digitCount + (decimals > 0 ? 1 : 0) + (real.sign ? 1 : 0);
    return real;
}

// False (the caller takes the general way) where sevenSignificantDigits gives up or decimals
// exceed 9.
bool fastReal(float value, int decimals, FastReal& real) {
    if (decimals > 9) return false;
    std::int64_t number = 0;
    int exponent = 0;
    // Zero (a ratio of no attempts, say) is common: no significant digits to find.
    if (value != 0.0f &&
        !sevenSignificantDigits(std::fabs(static_cast<double>(value)), number, exponent)) {
        return false;
    }
    // number * 10^(exponent - 6) is the value; scaled by 10^decimals and cut there.
    const int shift = exponent - (kSignificantDigits - 1) + decimals;
    std::uint64_t rounded;
    if (shift >= 0) {
        rounded =
            static_cast<std::uint64_t>(number * kWholePowersOfTen[static_cast<std::size_t>(shift)]);
    } else if (-shift > kSignificantDigits) {
        rounded = 0;
    } else {
        // The next digit is 5 or more exactly when the rest is at least half the cut.
        // number < 10^7: a 32-bit division, which is several times faster.
        const auto cut =
            static_cast<std::uint32_t>(kWholePowersOfTen[static_cast<std::size_t>(-shift)]);
        const auto digits = static_cast<std::uint32_t>(number);
        const std::uint32_t kept = digits / cut;
        rounded = kept + (digits - kept * cut >= cut / 2 ? 1 : 0);
    }
    real = fastRealOf(rounded, decimals, std::signbit(value));
    return true;
}

// The text of real, its length characters ending just before end.
void putFastReal(const FastReal& real, char* end) {
    char* cursor = end;
    std::uint64_t rest = real.rounded;
    for (int count = 0; count < real.decimals; ++count, rest /= 10) {
        *--cursor = static_cast<char>('0' + rest % 10);
    }
    if (real.decimals > 0) *--cursor = '.';
    do {
        *--cursor = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (real.sign) *--cursor = '-';
}

}  // namespace

void appendWholeNumber(std::string& out, long value, int width) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    if (width > 0 && length < static_cast<std::size_t>(width)) {
        out.append(static_cast<std::size_t>(width) - length, ' ');
    }
    out.append(digits, length);
}

std::string wholeNumberText(long value, int width) {
    std::string text;
    appendWholeNumber(text, value, width);
    return text;
}

std::string realText(float value, int decimals, int width) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return rightAligned(std::isnan(value) ? "NaN" : "Inf", width);
    if (FastReal real; fastReal(value, decimals, real)) {
        std::string text(std::max(static_cast<std::size_t>(std::max(width, 0)), real.length), ' ');
        putFastReal(real, text.data() + text.size());
        return text;
    }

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
    const std::size_t length =
        (sign ? 1 : 0) + whole.size() + (decimals > 0 ? 1 : 0) + fraction.size();
    const std::size_t padding = width > 0 && length < static_cast<std::size_t>(width)
                                    ? static_cast<std::size_t>(width) - length
                                    : 0;
    std::string text(padding + length, ' ');
    char* out = text.data() + padding;
    if (sign) *out++ = '-';
    out += whole.copy(out, whole.size());
    if (decimals > 0) *out++ = '.';
    fraction.copy(out, fraction.size());
    return text;
}

bool realTextInWidth(float value, int decimals, int width, char* out) {
    if (width <= 0) return false;
    const auto fieldWidth = static_cast<std::size_t>(width);
    if (decimals >= 0 && std::isfinite(value)) {
        if (FastReal real; fastReal(value, decimals, real)) {
            if (real.length > fieldWidth) return false;
            std::fill_n(out, fieldWidth - real.length, ' ');
            putFastReal(real, out + fieldWidth);
            return true;
        }
    }
    const std::string text = realText(value, decimals, width);
    if (text.size() > fieldWidth) return false;
    std::copy_n(text.data(), text.size(), out);
    return true;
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

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace bsk
