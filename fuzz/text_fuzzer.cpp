// The number texts. The first input byte chooses the check:
//   0: textToWholeNumber of the rest against a plain reference decoder written here;
//   1: wholeNumberText of a long (8 bytes) in a width (1 byte) against the number's rules;
//   2: realText of a finite float (4 bytes) with 0-4 decimals and a width (1 byte each).

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "base/text_format.h"
#include "fuzz/fuzz_run.h"

namespace {

using bsk::fuzz::check;

// The largest magnitude accepted on either side of zero. The sign is taken off before the digits
// are read, so -32768 is refused just as 32768 is.
constexpr long kLimit = 32767;

// A letter counts from 10 in either case, so 'f' and 'F' both give 15. The 99 for other characters
// lies above the highest radix, 36, so the digit test in digitsValue refuses them without a case
// of its own.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Digits in a radix, refused when one is not a digit of it or the value passes the limit.
std::optional<long> digitsValue(std::string_view digits, int radix) {
    if (digits.empty()) return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit >= radix) return std::nullopt;
        value = value * radix + digit;
        // Tested after every digit, so value never goes above 32767 * 36 + 35 = 1179647 before it
        // is refused, and a digit string of any length cannot overflow the long. Leading zeros are
        // accepted in any number.
        if (value > kLimit) return std::nullopt;
    }
    return value;
}

// Blanks around; a sign directly before the number; decimal or radix#digits; -32767..32767.
std::optional<std::int16_t> referenceWholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t first = text.find_first_not_of(' ');
    // Empty text is refused, but text of blanks alone is the number 0.
    if (first == std::string_view::npos) return 0;
    std::string_view number = text.substr(first, text.find_last_not_of(' ') - first + 1);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
        // A sign with nothing after it is 0. In "+ 5" the blank stays in the number and is refused
        // as a digit.
        if (number.empty()) return 0;
    }
    std::optional<long> value;
    const std::size_t hash = number.find('#');
    if (hash == std::string_view::npos) {
        value = digitsValue(number, 10);
    } else {
        // The radix is itself read as decimal: "16#FF" gives 255 and "-16#FF" gives -255. "#5" and
        // "16#" are refused because digitsValue refuses an empty part, and "1#0" because the radix
        // is below 2.
        const std::optional<long> radix = digitsValue(number.substr(0, hash), 10);
        if (!radix || *radix < 2 || *radix > 36) return std::nullopt;
        value = digitsValue(number.substr(hash + 1), static_cast<int>(*radix));
    }
    if (!value) return std::nullopt;
    return static_cast<std::int16_t>(negative ? -*value : *value);
}

void checkTextToWholeNumber(std::string_view text) {
    const std::optional<std::int16_t> expected = referenceWholeNumber(text);
    const std::optional<std::int16_t> actual = bsk::textToWholeNumber(text);
    check(actual.has_value() == expected.has_value(), "textToWholeNumber accepts differently");
    if (actual) check(*actual == *expected, "textToWholeNumber gives another value");
}

// Empty text fails, so a lone sign, or a point with no digit before it, does not pass as a number.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Leading blanks, then the number; the whole exactly the width unless the number is longer.
std::string_view numberPart(const std::string& text, int width) {
    const std::size_t first = text.find_first_not_of(' ');
    check(first != std::string::npos, "number text is all blanks");
    const std::string_view number = std::string_view(text).substr(first);
    // With width 5, 42 must come as three blanks and "42", while 123456 must come as its six
    // characters with no blank before it. The returned view points into text, which must outlive
    // it.
    check(text.size() == std::max<std::size_t>(static_cast<std::size_t>(width), number.size()),
          "number text is not the width, nor the number whole");
    return number;
}

void checkWholeNumberText(long value, int width) {
    const std::string text = bsk::wholeNumberText(value, width);
    std::string_view number = numberPart(text, width);
    const bool negative = !number.empty() && number.front() == '-';
    if (negative) number.remove_prefix(1);
    check(allDigits(number), "whole number text is not a sign and digits");
    check(number == "0" || number.front() != '0', "whole number text has leading zeros");
    check(!(negative && number == "0"), "whole number text is a negative zero");
    // Taken afresh because number has lost its sign. from_chars reads a minus but skips no blanks,
    // and the end test makes sure that it used the whole text.
    std::string_view all = numberPart(text, width);
    long back = 0;
    const auto [end, error] = std::from_chars(all.data(), all.data() + all.size(), back);
    check(error == std::errc() && end == all.data() + all.size() && back == value,
          "whole number text does not read back as the value");
}

void checkRealText(float value, int decimals, int width) {
    const std::string text = bsk::realText(value, decimals, width);
    const std::string_view whole = numberPart(text, width);
    std::string_view number = whole;
    const bool negative = number.front() == '-';
    if (negative) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    check(allDigits(integer), "real text has no digits before the point");
    check(integer == "0" || integer.front() != '0', "real text has leading zeros");
    // Integer and fraction digits are joined without the point, so that significant digits can be
    // counted across it.
    std::string digits(integer);
    if (decimals == 0) {
        check(point == std::string_view::npos, "real text with no decimals has a point");
    } else {
        check(point != std::string_view::npos, "real text has no point");
        const std::string_view fraction = number.substr(point + 1);
        check(fraction.size() == static_cast<std::size_t>(decimals) && allDigits(fraction),
              "real text has another number of decimals");
        digits += fraction;
    }
    const std::size_t significant = digits.find_first_not_of('0');
    // A value that rounds to zero must lose its sign: -0.04 with one decimal may read "0.0" but
    // not "-0.0".
    check(!(negative && significant == std::string::npos), "real text is a negative zero");
    if (significant != std::string::npos) {
        // Counted from the first nonzero digit, everything after the seventh digit must be zero:
        // "16777220" passes and "16777216" does not.
        check(digits.find_first_not_of('0', significant + 7) == std::string::npos,
              "real text has more than 7 significant digits");
        check(negative == (value < 0), "real text has the wrong sign");
    }

    // Within half a unit of the last decimal of the value to 7 significant digits, which is
    // itself within half a unit of its 7th digit of the value.
    const std::string wholeText(whole);
    // strtold needs a terminated string, which a view into text does not promise, hence the copy.
    const long double back = std::strtold(wholeText.c_str(), nullptr);
    const long double exact = value;
    // The decimal exponent of the leading digit. Zero is set apart because its logarithm is minus
    // infinity.
    const int exponent =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(exact))));
    // For 1234.5 with one decimal the exponent is 3, so the seventh digit is worth 0.001 and the
    // tolerance is 0.05 + 0.0005 = 0.0505.
    const long double tolerance =
        0.5L * std::pow(10.0L, -decimals) + 0.5L * std::pow(10.0L, exponent - 6);
    // The tiny factor leaves room for rounding in the tolerance's own arithmetic.
    check(std::fabs(back - exact) <= tolerance * (1 + 1e-9L), "real text is not the value");
}

// Copies a T out of the input and moves the caller's pointer past it. memcpy is used because the
// bytes may not be aligned for T. The size is not checked here, so the caller must have made sure
// that enough bytes remain.
template <typename T>
T take(const std::uint8_t*& data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0] % 3;
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    if (mode == 0) {
        checkTextToWholeNumber({reinterpret_cast<const char*>(rest), restSize});
    } else if (mode == 1 && restSize >= sizeof(long) + 1) {
        // Taken in a statement of its own, because the order in which call arguments are evaluated
        // is not fixed and both reads move rest.
        const long value = take<long>(rest);
        checkWholeNumberText(value, take<std::uint8_t>(rest) % 41);
    } else if (mode == 2 && restSize >= sizeof(float) + 2) {
        const float value = take<float>(rest);
        const int decimals = take<std::uint8_t>(rest) % 5;
        const int width = take<std::uint8_t>(rest) % 41;
        // Infinities and NaN have no digits to check and are passed over, as is an input too short
        // for its mode.
        if (std::isfinite(value)) checkRealText(value, decimals, width);
    }
    return 0;
}
