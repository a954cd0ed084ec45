/*
 * Checks that validPrefixLength counts the bytes before the first ill-formed sequence, that decode
 * gives a value only when the whole text is well formed, and that append encodes what decode reads
 * back.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace bsk::utf8 {
namespace {

TEST(Utf8, WellFormedSequencesOnly) {
    const struct {
        const char* text;
        std::size_t valid;
    } cases[] = {
        {"plain", 5},
        {"\xC3\xA9\xE2\x95\x90\xF0\x9F\x8F\x80", 9},
        {"ab\xC0\x80", 2},         // overlong
        {"ab\xE0\x80\xAF", 2},     // overlong
        {"a\xED\xA0\x80", 1},      // surrogate
        {"a\xF4\x90\x80\x80", 1},  // past U+10FFFF
        {"ab\xC3", 2},             // cut short
        {"a\x80", 1},              // continuation alone
        {"a\xFF", 1},
    };
    // The emptiness of decode's result follows from the count: "ab\xC3" has 2 valid bytes out of
    // 3, so it must give nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(validPrefixLength(c.text), c.valid) << c.text;
        EXPECT_EQ(decode(c.text).has_value(), c.valid == std::string_view(c.text).size()) << c.text;
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    // One character for each encoded length, 1 to 4 bytes.
    const std::u32string points = U"a\u00E9\u2550\U0001F3C0";
    std::string text;
    for (const char32_t point : points) append(text, point);
    EXPECT_EQ(text, "a\xC3\xA9\xE2\x95\x90\xF0\x9F\x8F\x80");
    EXPECT_EQ(decode(text), points);
}

}  // namespace
}  // namespace bsk::utf8
