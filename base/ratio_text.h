#pragma once
// Exact quotients of whole numbers and their decimal texts, formed in place. Inline: the CSV
// row writer puts some thirty of these a row and a report line up to nine, each with its
// decimals known when it is compiled, so the divisions by powers of ten become multiplications.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bsk {

// A quotient of whole numbers, kept exact. Defined only when the divisor is above 0.
struct Ratio {
    std::int64_t numerator = 0;
    std::int64_t divisor = 1;
};

// Room for the longest text of putWhole or putRatio.
inline constexpr std::size_t kNumberTextRoom = 24;

namespace ratio_text {

inline constexpr std::array<std::int64_t, 4> kPowersOfTen{1, 10, 100, 1000};

// "00" to "99", two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The texts of 0 to 999 in three characters each, right-aligned with blanks ("  7") or with
// zeros ("007"), one after another: most counts are copied from here whole instead of digit
// by digit.
using ThreeDigits = std::array<char, 3000>;
constexpr ThreeDigits threeDigitTexts(char padding) {
    ThreeDigits texts{};
    for (std::size_t value = 0; value < 1000; ++value) {
        char* const text = &texts[3 * value];
        text[0] = value < 100 ? padding : static_cast<char>('0' + value / 100);
        text[1] = value < 10 ? padding : static_cast<char>('0' + value / 10 % 10);
        text[2] = static_cast<char>('0' + value % 10);
    }
    return texts;
}
inline constexpr ThreeDigits kBlankPaddedThree = threeDigitTexts(' ');
inline constexpr ThreeDigits kZeroPaddedThree = threeDigitTexts('0');

// value (below 10^Width, Width 1-6) right-aligned with blanks in Width characters at at.
template <int Width>
[[gnu::always_inline]] inline void putBlankPadded(char* at, std::uint32_t value) {
    static_assert(Width >= 1 && Width <= 6);
    if constexpr (Width <= 3) {
        std::memcpy(at, &kBlankPaddedThree[3 * value + (3 - Width)], Width);
    } else {
        if (value < 1000) {
            std::memset(at, ' ', Width - 3);
            std::memcpy(at + Width - 3, &kBlankPaddedThree[3 * value], 3);
        } else {
            std::memcpy(at, &kBlankPaddedThree[3 * (value / 1000) + (6 - Width)], Width - 3);
            std::memcpy(at + Width - 3, &kZeroPaddedThree[3 * (value % 1000)], 3);
        }
    }
}

// value (below 10^Digits, Digits 1-3) in Digits characters with leading zeros at at.
template <int Digits>
[[gnu::always_inline]] inline void putZeroPadded(char* at, std::uint32_t value) {
    static_assert(Digits >= 1 && Digits <= 3);
    std::memcpy(at, &kZeroPaddedThree[3 * value + (3 - Digits)], Digits);
}

// The number of decimal digits of value (1 for 0).
[[gnu::always_inline]] inline int digitCount(std::uint64_t value) {
    int count = 1;
    for (; value >= 10'000; value /= 10'000) count += 4;
    return count + (value >= 10) + (value >= 100) + (value >= 1'000);
}

// The digits of value ending just before end; returns where they start. 32-bit steps while
// the rest fits.
[[gnu::always_inline]] inline char* putDigitsBefore(char* end, std::uint64_t value) {
    char* at = end;
    while (value > UINT32_MAX) {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    auto rest = static_cast<std::uint32_t>(value);
    while (rest >= 100) {
        const std::uint32_t pair = rest % 100;
        rest /= 100;
        at -= 2;
        std::memcpy(at, &kDigitPairs[2 * pair], 2);
    }
    if (rest >= 10) {
        at -= 2;
        std::memcpy(at, &kDigitPairs[2 * rest], 2);
    } else {
        *--at = static_cast<char>('0' + rest);
    }
    return at;
}

// The digits of value at at, in place; returns their end. May fill the two bytes after the
// end (within the room of a number text).
[[gnu::always_inline]] inline char* putDigits(char* at, std::uint64_t value) {
    if (value < 1000) {
        // The usual count: three bytes copied from the table, from the first digit on.
        const auto small = static_cast<std::size_t>(value);
        const std::size_t length = std::size_t{1} + (small >= 10 ? 1 : 0) + (small >= 100 ? 1 : 0);
        std::memcpy(at, &kZeroPaddedThree[3 * small + (3 - length)], 3);
        return at + length;
    }
    char* const end = at + digitCount(value);
    putDigitsBefore(end, value);
    return end;
}

// The decimals digits (1-3) of fraction, with leading zeros, at at.
[[gnu::always_inline]] inline void putDecimals(char* at, std::uint32_t fraction, int decimals) {
    if (decimals == 1) {
        putZeroPadded<1>(at, fraction);
    } else if (decimals == 2) {
        putZeroPadded<2>(at, fraction);
    } else {
        putZeroPadded<3>(at, fraction);
    }
}

}  // namespace ratio_text

// numerator / divisor scaled by 10^decimals (0-3) and rounded with halves away from zero, with
// what tells how near a half the scaled quotient lies (divisor > 0).
struct RoundedScaled {
    std::int64_t rounded = 0;     // the rounded value, with its sign
    std::uint64_t magnitude = 0;  // |numerator| * 10^decimals
    std::uint64_t fromHalf = 0;   // |2 * rest - divisor|: 0 for an exact half
};

[[gnu::always_inline]] inline RoundedScaled roundScaled(Ratio ratio, int decimals) {
    const std::int64_t scaled =
        ratio.numerator * ratio_text::kPowersOfTen[static_cast<std::size_t>(decimals)];
    const std::uint64_t magnitude = scaled < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(scaled)
                                        : static_cast<std::uint64_t>(scaled);
    const auto divisor = static_cast<std::uint64_t>(ratio.divisor);
    std::uint64_t whole;
    std::uint64_t rest;
    if (magnitude <= UINT32_MAX && divisor <= UINT32_MAX) {
        // The usual size (counts of 16 bits): a 32-bit division, several times faster.
        const auto dividend = static_cast<std::uint32_t>(magnitude);
        const auto divisor32 = static_cast<std::uint32_t>(divisor);
        whole = dividend / divisor32;
        rest = dividend % divisor32;
    } else {
        whole = magnitude / divisor;
        rest = magnitude % divisor;
    }
    const std::uint64_t twiceRest = 2 * rest;
    if (twiceRest >= divisor) ++whole;
    const auto rounded = static_cast<std::int64_t>(whole);
    return {scaled < 0 ? -rounded : rounded, magnitude,
            twiceRest > divisor ? twiceRest - divisor : divisor - twiceRest};
}

[[gnu::always_inline]] inline std::int64_t roundedScaled(Ratio ratio, int decimals) {
    return roundScaled(ratio, decimals).rounded;
}

// The decimal text of value at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putWhole(char* at, std::int64_t value) {
    if (value < 0) *at++ = '-';
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    return ratio_text::putDigits(at, magnitude);
}

// The length of the text putRounded writes.
[[gnu::always_inline]] inline std::size_t roundedTextLength(std::int64_t rounded, int decimals) {
    const std::uint64_t magnitude = rounded < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(rounded)
                                        : static_cast<std::uint64_t>(rounded);
    const auto power =
        static_cast<std::uint64_t>(ratio_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
    const auto wholeDigits = static_cast<std::size_t>(ratio_text::digitCount(magnitude / power));
    return (rounded < 0 ? 1 : 0) + wholeDigits +
           (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
}

// The text of rounded, a value times 10^decimals (0-3): at least one digit before the point, a
// sign when it is below zero. Written at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putRounded(char* at, std::int64_t rounded, int decimals) {
    if (rounded < 0) *at++ = '-';
    const std::uint64_t magnitude = rounded < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(rounded)
                                        : static_cast<std::uint64_t>(rounded);
    if (decimals == 0) return ratio_text::putDigits(at, magnitude);
    const auto power =
        static_cast<std::uint64_t>(ratio_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
    at = ratio_text::putDigits(at, magnitude / power);
    *at++ = '.';
    ratio_text::putDecimals(at, static_cast<std::uint32_t>(magnitude % power), decimals);
    return at + decimals;
}

// The text of ratio rounded to decimals (0-3) places as roundedScaled rounds it: at least one
// digit before the point, no sign on a value that rounds to zero; nothing when the divisor is
// 0 or less. Written at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putRatio(char* at, Ratio ratio, int decimals) {
    if (ratio.divisor <= 0) return at;
    return putRounded(at, roundedScaled(ratio, decimals), decimals);
}

}  // namespace bsk
