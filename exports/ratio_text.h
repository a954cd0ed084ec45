#pragma once
// Exact quotients of whole numbers and the decimal texts of the export's numbers, formed in
// place. Inline: the CSV row writer puts some thirty of these a row, each with its decimals
// known when it is compiled, so the divisions by powers of ten become multiplications.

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

// The number of decimal digits of value (1 for 0).
[[gnu::always_inline]] inline int digitCount(std::uint64_t value) {
    int count = 1;
    for (; value >= 10'000; value /= 10'000) count += 4;
    return count + (value >= 10) + (value >= 100) + (value >= 1'000);
}

// The digits of value ending just before end, at least minimum of them (leading zeros);
// returns where they start. 32-bit steps while the rest fits (the usual counts are 16-bit).
[[gnu::always_inline]] inline char* putDigitsBefore(char* end, std::uint64_t value,
                                                    int minimum = 1) {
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
    while (end - at < minimum) *--at = '0';
    return at;
}

// The digits of value at at, in place; returns their end.
[[gnu::always_inline]] inline char* putDigits(char* at, std::uint64_t value) {
    char* const end = at + digitCount(value);
    putDigitsBefore(end, value);
    return end;
}

}  // namespace ratio_text

// numerator / divisor scaled by 10^decimals (0-3) and rounded, halves away from zero
// (divisor > 0).
[[gnu::always_inline]] inline std::int64_t roundedScaled(Ratio ratio, int decimals) {
    const std::int64_t scaled =
        ratio.numerator * ratio_text::kPowersOfTen[static_cast<std::size_t>(decimals)];
    const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
    std::int64_t whole;
    if (magnitude <= UINT32_MAX && ratio.divisor <= UINT32_MAX) {
        // The usual size (counts of 16 bits): a 32-bit division, several times faster.
        const auto dividend = static_cast<std::uint32_t>(magnitude);
        const auto divisor = static_cast<std::uint32_t>(ratio.divisor);
        whole = dividend / divisor + (2 * std::uint64_t{dividend % divisor} >= divisor ? 1 : 0);
    } else {
        whole = magnitude / ratio.divisor;
        if (2 * (magnitude % ratio.divisor) >= ratio.divisor) ++whole;
    }
    return scaled < 0 ? -whole : whole;
}

// The decimal text of value at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putWhole(char* at, std::int64_t value) {
    if (value < 0) *at++ = '-';
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    return ratio_text::putDigits(at, magnitude);
}

// The text of ratio rounded to decimals (0-3) places as roundedScaled rounds it: at least one
// digit before the point, no sign on a value that rounds to zero; nothing when the divisor is
// 0 or less. Written at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putRatio(char* at, Ratio ratio, int decimals) {
    if (ratio.divisor <= 0) return at;
    const std::int64_t rounded = roundedScaled(ratio, decimals);
    if (rounded < 0) *at++ = '-';
    const auto magnitude = static_cast<std::uint64_t>(rounded < 0 ? -rounded : rounded);
    if (decimals == 0) return ratio_text::putDigits(at, magnitude);
    const auto power =
        static_cast<std::uint64_t>(ratio_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
    at = ratio_text::putDigits(at, magnitude / power);
    *at++ = '.';
    at += decimals;
    ratio_text::putDigitsBefore(at, magnitude % power, decimals);
    return at;
}

}  // namespace bsk
