#pragma once
// The text of a quotient of two counts as realTextInWidth writes their single-precision
// quotient, decided with integer arithmetic where the float's rounding cannot change it. Inline,
// with decimals and width known when compiled: the reports write hundreds of thousands of them.

#include <cstdint>
#include <cstring>

#include "base/ratio_text.h"
#include "base/text_format.h"

namespace bsk {

// realTextInWidth(value, Decimals, Width, out) of value, which is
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
[[gnu::always_inline]] inline bool quotientTextInWidth(float value, std::int64_t numerator,
                                                       std::int64_t divisor, char* out) {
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
            constexpr auto kPower = static_cast<std::uint32_t>(ratio_text::kPowersOfTen[Decimals]);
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
                        ratio_text::putBlankPadded<kWholeWidth>(out, rounded / kPower);
                        if constexpr (Decimals > 0) {
                            out[kWholeWidth] = '.';
                            ratio_text::putZeroPadded<Decimals>(out + kWholeWidth + 1,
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
    return realTextInWidth(value, Decimals, Width, out);
}

}  // namespace bsk
