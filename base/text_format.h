#pragma once
// The number conventions shared by the screens and the reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bsk {

// Decimal, right-aligned with leading blanks in width; a longer number is written whole.
std::string wholeNumberText(long value, int width);
// The same text appended to out (the reports write hundreds of thousands of them).
void appendWholeNumber(std::string& out, long value, int width);

// Fixed point with the given decimals: the single-precision value taken to 7 significant
// digits, then rounded at the last decimal shown with halves away from zero; right-aligned in
// width, written whole when longer.
std::string realText(float value, int decimals, int width);
// realText into out (width characters, width > 0) when it takes at most width characters;
// false, out undefined, when it is longer. The common case builds no string (the reports
// write hundreds of thousands of these).
bool realTextInWidth(float value, int decimals, int width, char* out);
// Text to whole number: blanks around, an optional sign directly before the digits, decimal
// or radix#digits (radix 2-36); the value within -32767..32767. The empty text fails; blanks
// only or a sign alone give 0.
std::optional<std::int16_t> textToWholeNumber(std::string_view text);

// A stored or typed text without the blanks that fill its field.
std::string_view withoutTrailingBlanks(std::string_view text);

}  // namespace bsk
