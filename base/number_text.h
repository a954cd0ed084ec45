#pragma once
// Every number text of the program: the counts and quotients of the reports, the exports and
// the screens, through one interface.
//
// - putCount: a count right-aligned in a field, written whole when longer.
// - putQuotient / putReal: a single-precision quotient with its decimals in a field, refused
//   when longer (the reports' and screens' real numbers).
// - putWhole / putRatio: a count, or an exact quotient rounded at its decimals, with no field
//   (the exports).
// - wholeNumberText / realText: the texts of putCount and putReal as strings, written whole
//   when longer (the screens).
//
// With the width and decimals known when compiled (the templates) the usual texts are copied
// from tables whole; any other value takes the general way. Inline: a report line puts up to
// nine of these and a CSV row some thirty.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace bsk {

// A quotient of whole numbers, kept exact. Defined only when the divisor is above 0.
struct Ratio {
    std::int64_t numerator = 0;
    std::int64_t divisor = 1;
};

// Room for the longest text of putWhole or putRatio.
inline constexpr std::size_t kNumberTextRoom = 24;

namespace number_text {

// 10^0 to 10^9: the scales of 0 to 9 decimals.
inline constexpr std::array<std::int64_t, 10> kPowersOfTen{
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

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

// The texts of 0 to 999 in four bytes each, stored with one four-byte copy: the digits from
// the first ("7", "42", "999"), then bytes after them of which the last is the length (1-3).
using ShortDigits = std::array<std::array<char, 4>, 1000>;
inline constexpr ShortDigits kShortDigits = [] {
    ShortDigits texts{};
    for (std::size_t value = 0; value < 1000; ++value) {
        const std::size_t length =
            std::size_t{1} + (value >= 10 ? 1u : 0u) + (value >= 100 ? 1u : 0u);
        std::array<char, 4>& text = texts[value];
        for (std::size_t place = 0, rest = value; place < length; ++place, rest /= 10) {
            text[length - 1 - place] = static_cast<char>('0' + rest % 10);
        }
        text[3] = static_cast<char>(length);
    }
    return texts;
}();
// The texts of 0 to 999 with leading zeros ("007"), in four bytes each (the last is 0).
inline constexpr ShortDigits kZeroPaddedDigits = [] {
    ShortDigits texts{};
    for (std::size_t value = 0; value < 1000; ++value) {
        texts[value] = {static_cast<char>('0' + value / 100),
                        static_cast<char>('0' + value / 10 % 10),
                        static_cast<char>('0' + value % 10), 0};
    }
    return texts;
}();

// The digits of value (below 1000) at at from kShortDigits; returns their end. Fills the bytes
// after the end up to at + 4.
[[gnu::always_inline]] inline char* putShortDigits(char* at, std::uint32_t value) {
    const std::array<char, 4>& text = kShortDigits[value];
    std::memcpy(at, text.data(), 4);
    return at + text[3];
}

// The digits of value at at, in place; returns their end. May fill the three bytes after the
// end (within the room of a number text).
[[gnu::always_inline]] inline char* putDigits(char* at, std::uint64_t value) {
    // The usual count, and those below a million (IDs, a season's points): one or two pieces
    // copied from the tables.
    if (value < 1000) return putShortDigits(at, static_cast<std::uint32_t>(value));
    if (value < 1'000'000) {
        const auto small = static_cast<std::uint32_t>(value);
        const std::uint32_t thousands = small / 1000;
        at = putShortDigits(at, thousands);
        std::memcpy(at, kZeroPaddedDigits[small - thousands * 1000].data(), 4);
        return at + 3;
    }
    char* const end = at + digitCount(value);
    putDigitsBefore(end, value);
    return end;
}

// The decimals digits (1-9) of fraction, with leading zeros, at at.
[[gnu::always_inline]] inline void putDecimals(char* at, std::uint32_t fraction, int decimals) {
    if (decimals == 1) {
        putZeroPadded<1>(at, fraction);
    } else if (decimals == 2) {
        putZeroPadded<2>(at, fraction);
    } else if (decimals == 3) {
        putZeroPadded<3>(at, fraction);
    } else {
        for (int place = decimals - 1; place >= 0; --place, fraction /= 10) {
            at[place] = static_cast<char>('0' + fraction % 10);
        }
    }
}

}  // namespace number_text

// numerator / divisor scaled by 10^decimals (0-9) and rounded with halves away from zero, with
// what tells how near a half the scaled quotient lies (divisor > 0).
struct RoundedScaled {
    std::int64_t rounded = 0;     // the rounded value, with its sign
    std::uint64_t magnitude = 0;  // |numerator| * 10^decimals
    std::uint64_t fromHalf = 0;   // |2 * rest - divisor|: 0 for an exact half
};

[[gnu::always_inline]] inline RoundedScaled roundScaled(Ratio ratio, int decimals) {
    const std::int64_t scaled =
        ratio.numerator * number_text::kPowersOfTen[static_cast<std::size_t>(decimals)];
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
    return number_text::putDigits(at, magnitude);
}

// The length of the text putRounded writes.
[[gnu::always_inline]] inline std::size_t roundedTextLength(std::int64_t rounded, int decimals) {
    const std::uint64_t magnitude = rounded < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(rounded)
                                        : static_cast<std::uint64_t>(rounded);
    const auto power =
        static_cast<std::uint64_t>(number_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
    const auto wholeDigits = static_cast<std::size_t>(number_text::digitCount(magnitude / power));
    return (rounded < 0 ? 1 : 0) + wholeDigits +
           (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
}

// The text of rounded, a value times 10^decimals (0-9): at least one digit before the point, a
// sign when it is below zero. Written at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putRounded(char* at, std::int64_t rounded, int decimals) {
    if (rounded < 0) *at++ = '-';
    const std::uint64_t magnitude = rounded < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(rounded)
                                        : static_cast<std::uint64_t>(rounded);
    if (decimals == 0) return number_text::putDigits(at, magnitude);
    const auto power =
        static_cast<std::uint64_t>(number_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
    at = number_text::putDigits(at, magnitude / power);
    *at++ = '.';
    number_text::putDecimals(at, static_cast<std::uint32_t>(magnitude % power), decimals);
    return at + decimals;
}

// The text of ratio rounded to decimals (0-9) places as roundedScaled rounds it: at least one
// digit before the point, no sign on a value that rounds to zero; nothing when the divisor is
// 0 or less. Written at at (room for kNumberTextRoom); returns the end.
[[gnu::always_inline]] inline char* putRatio(char* at, Ratio ratio, int decimals) {
    if (ratio.divisor <= 0) return at;
    return putRounded(at, roundedScaled(ratio, decimals), decimals);
}

// putRatio with decimals (0-3) known when compiled. The usual quotient, of at least zero with
// both terms of 32 bits, in 32-bit arithmetic and its digits from the tables; the same text.
template <int Decimals>
[[gnu::always_inline]] inline char* putRatio(char* at, Ratio ratio) {
    static_assert(Decimals >= 0 && Decimals <= 3);
    constexpr auto kPower = static_cast<std::uint32_t>(number_text::kPowersOfTen[Decimals]);
    if (ratio.divisor <= 0) return at;
    if (ratio.numerator < 0 || ratio.numerator > UINT32_MAX / kPower ||
        ratio.divisor > UINT32_MAX) {
        return putRatio(at, ratio, Decimals);
    }
    const auto divisor = static_cast<std::uint32_t>(ratio.divisor);
    const std::uint32_t scaled = static_cast<std::uint32_t>(ratio.numerator) * kPower;
    std::uint32_t rounded = scaled / divisor;
    const std::uint32_t rest = scaled - rounded * divisor;
    // Halves away from zero: 2 rest >= divisor, without the doubling's overflow.
    if (rest >= divisor - rest) ++rounded;
    if constexpr (Decimals == 0) {
        return number_text::putDigits(at, rounded);
    } else {
        const std::uint32_t whole = rounded / kPower;
        at = number_text::putDigits(at, whole);
        *at++ = '.';
        const std::array<char, 4>& fraction =
            number_text::kZeroPaddedDigits[rounded - whole * kPower];
        if constexpr (Decimals == 3) {
            std::memcpy(at, fraction.data(), 4);
        } else {
            std::memcpy(at, fraction.data() + (3 - Decimals), Decimals);
        }
        return at + Decimals;
    }
}

// The length of the text putWhole writes.
[[gnu::always_inline]] inline std::size_t wholeTextLength(std::int64_t value) {
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    return (value < 0 ? 1 : 0) + static_cast<std::size_t>(number_text::digitCount(magnitude));
}

// Counts in a field --------------------------------------------------------------------------

// value right-aligned with leading blanks in width, written whole when longer. Room at at for
// width + kNumberTextRoom characters; returns the end.
[[gnu::always_inline]] inline char* putCount(char* at, std::int64_t value, int width) {
    const std::size_t length = wholeTextLength(value);
    const auto fieldWidth = static_cast<std::size_t>(width > 0 ? width : 0);
    const std::size_t padding = length < fieldWidth ? fieldWidth - length : 0;
    std::memset(at, ' ', padding);
    putWhole(at + padding, value);
    return at + padding + length;
}

// putCount in a width known when compiled (1-6): the usual count, one that fits its field,
// copied whole from the tables.
template <int Width>
[[gnu::always_inline]] inline char* putCount(char* at, std::int64_t value) {
    constexpr std::int64_t kTooLong = [] {
        std::int64_t limit = 1;
        for (int digit = 0; digit < Width; ++digit) limit *= 10;
        return limit;
    }();
    if (value >= 0 && value < kTooLong) {
        number_text::putBlankPadded<Width>(at, static_cast<std::uint32_t>(value));
        return at + Width;
    }
    return putCount(at, value, Width);
}

// Real numbers in a field --------------------------------------------------------------------

// Fixed point with the given decimals: the single-precision value taken to 7 significant
// digits, then rounded at the last decimal shown with halves away from zero, no sign on a
// value that rounds to zero; "NaN" or "Inf" for those. Right-aligned in width (> 0) at out
// when it takes at most width characters; false, out undefined, when it is longer.
bool putReal(char* out, float value, int decimals, int width);

// putReal(out, value, Decimals, Width) of value, which is
// static_cast<float>(numerator) / static_cast<float>(divisor) when divisor > 0: the same
// text in Width bytes at out, and the same answer whether it fits.
//
// Whole numbers below 2^24 are exact in single precision, so value is the correctly rounded
// quotient: within 2^-24 of it (relative), and its seven significant digits within 5e-7 more.
// The text is the exact quotient's, rounded at the last decimal, whenever the scaled quotient
// is further from a half than 2^-20 of itself, which covers both. An exact half that fits in
// at most seven characters has at most seven significant digits, which the float's seven
// digits keep exactly; it rounds away from zero, as the exact quotient's does.
template <int Decimals, int Width>
[[gnu::always_inline]] inline bool putQuotient(char* out, float value, std::int64_t numerator,
                                               std::int64_t divisor) {
    static_assert(Width > 0 && Width <= static_cast<int>(kNumberTextRoom));
    if constexpr (Decimals >= 0 && Decimals <= 3) {
        constexpr std::int64_t kExactInFloat = std::int64_t{1} << 24;
        if (divisor > 0 && divisor < kExactInFloat && numerator > -kExactInFloat &&
            numerator < kExactInFloat) {
            const RoundedScaled quotient = roundScaled({numerator, divisor}, Decimals);
            // The usual case, a quotient of at least zero in a narrow field: the whole part's
            // digits and the decimals copied whole from the tables.
            constexpr int kWholeWidth = Width - (Decimals > 0 ? Decimals + 1 : 0);
            constexpr bool kTableField = kWholeWidth >= 1 && kWholeWidth <= 6;
            constexpr auto kPower = static_cast<std::uint32_t>(number_text::kPowersOfTen[Decimals]);
            constexpr std::uint64_t kTooLong = [] {
                std::uint64_t limit = kPower;
                for (int digit = 0; digit < kWholeWidth; ++digit) limit *= 10;
                return limit;
            }();
            const bool fromTables = kTableField && quotient.rounded >= 0;
            const std::size_t length =
                fromTables ? 0 : roundedTextLength(quotient.rounded, Decimals);
            const bool fits = fromTables ? static_cast<std::uint64_t>(quotient.rounded) < kTooLong
                                         : length <= static_cast<std::size_t>(Width);
            const bool farFromHalf = (quotient.fromHalf << 20) > 2 * quotient.magnitude;
            const bool exactHalf = quotient.fromHalf == 0 && Width <= 7;
            if (farFromHalf || (exactHalf && fits)) {
                if (!fits) return false;
                if constexpr (kTableField) {
                    if (fromTables) {
                        const auto rounded = static_cast<std::uint32_t>(quotient.rounded);
                        number_text::putBlankPadded<kWholeWidth>(out, rounded / kPower);
                        if constexpr (Decimals > 0) {
                            out[kWholeWidth] = '.';
                            number_text::putZeroPadded<Decimals>(out + kWholeWidth + 1,
                                                                 rounded % kPower);
                        }
                        return true;
                    }
                }
                std::memset(out, ' ', static_cast<std::size_t>(Width));
                putRounded(out + Width - length, quotient.rounded, Decimals);
                return true;
            }
        }
    }
    return putReal(out, value, Decimals, Width);
}

// Strings, for the screens -------------------------------------------------------------------

// The text of putCount(value, width) as a string.
std::string wholeNumberText(long value, int width);
// The text of putReal(value, decimals, width) as a string, written whole when longer than
// width; decimals below 0 count as 0.
std::string realText(float value, int decimals, int width);

}  // namespace bsk
