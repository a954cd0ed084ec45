#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace bsk {
namespace {

TEST(WholeNumberText, RightAlignedAndGrowsWhenLonger) {
    struct Case {
        long value;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {0, 5, "    0"},     {7, 5, "    7"},       {-12, 5, "  -12"},
        {32767, 5, "32767"}, {-32767, 5, "-32767"}, {123456, 3, "123456"},
        {42, 0, "42"},       {-1, 2, "-1"},         {100000, 7, " 100000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholeNumberText(c.value, c.width), c.text) << c.value << " in " << c.width;
    }
}

TEST(RealText, SevenDigitsThenDecimalRoundingHalvesAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {47.0f / 20.0f, 1, 0, "2.4"},  // 2.3499999 in binary, 2.350000 to seven digits
        {7.75f, 1, 0, "7.8"},
        {2.25f, 1, 0, "2.3"},
        {-2.25f, 1, 0, "-2.3"},
        {0.0625f, 3, 0, "0.063"},
        {12345.678f, 3, 0, "12345.680"},  // later digit positions print as 0
        {0.5f, 3, 0, "0.500"},
        {1.0f / 3.0f, 3, 0, "0.333"},
        {2.0f / 3.0f, 3, 0, "0.667"},
        {99.95f, 1, 0, "100.0"},  // 99.9499969 exactly, 99.95000 to seven digits
        {0.9996f, 3, 0, "1.000"},
        {0.0f, 1, 7, "    0.0"},
        {0.0f, 3, 0, "0.000"},
        {-0.04f, 1, 0, "0.0"},  // rounds to zero: no sign
        {-0.05f, 1, 0, "-0.1"},
        {-0.5f, 3, 7, " -0.500"},
        {7.75f, 1, 7, "    7.8"},
        {1234567.0f, 3, 7, "1234567.000"},
        {123456789.0f, 1, 0, "123456800.0"},
        {1.0e10f, 1, 0, "10000000000.0"},
        {2.5f, 0, 3, "  3"},
        {32767.0f, 1, 7, "32767.0"},
        {0.001f, 1, 0, "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(realText(c.value, c.decimals, c.width), c.text)
            << c.value << " with " << c.decimals << " decimals";
        // The same text in a field: given when it fits, refused when longer.
        const std::string text = realText(c.value, c.decimals, 0);
        for (const int width : {1, 5, 7, 12}) {
            char field[16];
            const bool fits = putReal(field, c.value, c.decimals, width);
            EXPECT_EQ(fits, text.size() <= static_cast<std::size_t>(width))
                << c.value << " in " << width;
            if (fits) {
                EXPECT_EQ(std::string(field, static_cast<std::size_t>(width)),
                          realText(c.value, c.decimals, width))
                    << c.value << " in " << width;
            }
        }
    }
}

TEST(RealText, InWidthTakesTheGeneralWayForLargeAndSpecialValues) {
    struct Case {
        float value;
        int decimals;
        int width;
        const char* text;  // nullptr: refused
    };
    const Case cases[] = {
        {1.0e20f, 0, 30, "         100000000000000000000"},  // beyond the direct way
        {1.0e20f, 0, 5, nullptr},
        {std::numeric_limits<float>::infinity(), 1, 5, "  Inf"},
        {std::nanf(""), 3, 3, "NaN"},
        {0.5f, 12, 16, "  0.500000000000"},  // more decimals than the direct way takes
        {0.5f, 3, 0, nullptr},
        // The fields of a report line: the line shows its stand-in for a refused text.
        {0.5f, 3, 5, "0.500"},
        {7.75f, 1, 5, "  7.8"},
        {12.5f, 3, 5, nullptr},
        {-0.5f, 3, 5, nullptr},
        {-0.5f, 3, 6, "-0.500"},
        {0.0f, 3, 5, "0.000"},
        {7.75f, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        char field[32];
        const bool fits = putReal(field, c.value, c.decimals, c.width);
        ASSERT_EQ(fits, c.text != nullptr) << c.value << " in " << c.width;
        if (fits) {
            EXPECT_EQ(std::string(field, static_cast<std::size_t>(c.width)), c.text);
        }
    }
    std::string wide(300, 'x');
    ASSERT_TRUE(putReal(wide.data(), 0.25f, 2, 300));
    EXPECT_EQ(wide, std::string(296, ' ') + "0.25");
}

// putQuotient at the decimals (0-4) and widths (5, 9, 12) it is compiled for here.
template <int Decimals>
bool quotientText(int width, float value, std::int64_t numerator, std::int64_t divisor, char* out) {
    switch (width) {
        case 5:
            return putQuotient<Decimals, 5>(out, value, numerator, divisor);
        case 9:
            return putQuotient<Decimals, 9>(out, value, numerator, divisor);
        default:
            return putQuotient<Decimals, 12>(out, value, numerator, divisor);
    }
}

bool quotientText(int decimals, int width, float value, std::int64_t numerator,
                  std::int64_t divisor, char* out) {
    switch (decimals) {
        case 0:
            return quotientText<0>(width, value, numerator, divisor, out);
        case 1:
            return quotientText<1>(width, value, numerator, divisor, out);
        case 2:
            return quotientText<2>(width, value, numerator, divisor, out);
        case 3:
            return quotientText<3>(width, value, numerator, divisor, out);
        default:
            return quotientText<4>(width, value, numerator, divisor, out);
    }
}

// The text of a quotient of counts, decided by integer arithmetic where it can be, is always
// the text of its single-precision value: every quotient of small counts, halves at each
// decimal place, negative counts, counts near 2^24 and divisors the integer way does not take.
TEST(QuotientTextInWidth, GivesTheTextOfTheSinglePrecisionQuotient) {
    const auto expectSame = [](std::int64_t numerator, std::int64_t divisor, int decimals,
                               int width) {
        const float value =
            divisor > 0 ? static_cast<float>(numerator) / static_cast<float>(divisor) : 0.0f;
        char general[16] = {};
        char quotient[16] = {};
        const bool generalFits = putReal(general, value, decimals, width);
        const bool quotientFits =
            quotientText(decimals, width, value, numerator, divisor, quotient);
        ASSERT_EQ(quotientFits, generalFits) << numerator << " / " << divisor;
        if (generalFits) {
            ASSERT_EQ(std::string(quotient, static_cast<std::size_t>(width)),
                      std::string(general, static_cast<std::size_t>(width)))
                << numerator << " / " << divisor << " at " << decimals;
        }
    };
    for (int decimals = 0; decimals <= 4; ++decimals) {
        for (std::int64_t numerator = -300; numerator <= 300; ++numerator) {
            for (std::int64_t divisor = -1; divisor <= 300; ++divisor) {
                expectSame(numerator, divisor, decimals, 9);
                expectSame(numerator, divisor, decimals, 5);
            }
        }
        for (const std::int64_t divisor : {2, 8, 20, 200, 2000, 4096, 20000}) {
            for (std::int64_t numerator = -30000; numerator <= 30000; numerator += 7) {
                expectSame(numerator, divisor, decimals, 5);
            }
        }
    }
    for (std::int64_t numerator = (1 << 24) - 3000; numerator <= (1 << 24) + 3000; ++numerator) {
        expectSame(numerator, 3, 1, 12);
        expectSame(-numerator, 7, 3, 12);
    }
}

// The exact quotients of the exports: rounded at their decimals with halves away from zero,
// no "-0", nothing for a divisor of 0.
TEST(RatioText, Edges) {
    const auto ratioText = [](Ratio ratio, int decimals) {
        char text[kNumberTextRoom];
        return std::string(text, putRatio(text, ratio, decimals));
    };
    EXPECT_EQ(ratioText({5, 10}, 0), "1");
    EXPECT_EQ(ratioText({-5, 10}, 0), "-1");
    EXPECT_EQ(ratioText({-4, 10}, 0), "0");
    EXPECT_EQ(ratioText({1, 2000}, 3), "0.001");
    EXPECT_EQ(ratioText({1, 2001}, 3), "0.000");
    EXPECT_EQ(ratioText({7, 0}, 1), "");
}

// putRatio with its decimals known when compiled (the export's columns) gives the text of the
// general way: every size of numerator and divisor, halves, the edges of its 32-bit arithmetic
// (a divisor above 2^31, whose rest doubled passes 32 bits) and negative values.
template <int Decimals>
void expectSameRatioTexts() {
    const auto same = [](std::int64_t numerator, std::int64_t divisor) {
        char general[kNumberTextRoom] = {};
        char known[kNumberTextRoom] = {};
        const std::string generalText(general,
                                      putRatio(general, Ratio{numerator, divisor}, Decimals));
        const std::string knownText(known, putRatio<Decimals>(known, Ratio{numerator, divisor}));
        ASSERT_EQ(knownText, generalText) << numerator << " / " << divisor << " at " << Decimals;
    };
    for (std::int64_t numerator = -400; numerator <= 1200; ++numerator) {
        for (std::int64_t divisor = -2; divisor <= 700; ++divisor) same(numerator, divisor);
    }
    constexpr std::int64_t kLargest =
        std::int64_t{UINT32_MAX} / number_text::kPowersOfTen[Decimals];
    for (const std::int64_t numerator :
         {kLargest - 1, kLargest, kLargest + 1, std::int64_t{1} << 31, std::int64_t{UINT32_MAX},
          std::int64_t{UINT32_MAX} + 1, std::int64_t{1} << 40, -(std::int64_t{1} << 40)}) {
        for (const std::int64_t divisor :
             {std::int64_t{1}, std::int64_t{3}, std::int64_t{1} << 31, (std::int64_t{1} << 31) + 1,
              std::int64_t{UINT32_MAX} - 1, std::int64_t{UINT32_MAX}, std::int64_t{UINT32_MAX} + 1,
              numerator * 2, numerator * 2 + 1, numerator / 3 + 1}) {
            same(numerator, divisor);
            same(numerator / 2, divisor);
        }
    }
}

TEST(RatioText, DecimalsKnownWhenCompiledGiveTheGeneralText) {
    expectSameRatioTexts<0>();
    expectSameRatioTexts<1>();
    expectSameRatioTexts<2>();
    expectSameRatioTexts<3>();
    char text[kNumberTextRoom];
    // A half of a divisor above 2^31 rounds up.
    EXPECT_EQ(std::string(text, putRatio<0>(text, Ratio{2147483648, 4294967295})), "1");
    EXPECT_EQ(std::string(text, putRatio<0>(text, Ratio{2147483647, 4294967295})), "0");
    EXPECT_EQ(std::string(text, putRatio<3>(text, Ratio{1999, 2000})), "1.000");
    EXPECT_EQ(std::string(text, putRatio<2>(text, Ratio{123456, 100})), "1234.56");
}

// The decimal text of every whole number below a million and the edges of 64 bits, as
// std::to_string gives it.
TEST(WholeText, GivesTheDecimalText) {
    char text[kNumberTextRoom];
    for (std::int64_t value = -1'100'000; value <= 1'100'000; ++value) {
        ASSERT_EQ(std::string(text, putWhole(text, value)), std::to_string(value));
    }
    for (const std::int64_t value :
         {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          std::int64_t{9'999'999}, std::int64_t{10'000'000}, std::int64_t{4'294'967'296}}) {
        ASSERT_EQ(std::string(text, putWhole(text, value)), std::to_string(value));
    }
}

}  // namespace
}  // namespace bsk
