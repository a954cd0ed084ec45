#pragma once
// The text conventions shared by the screens and the reports: the typed whole-number
// convention and the blanks that fill a stored field. The number texts: base/number_text.h.

#include <cstdint>
#include <optional>
#include <string_view>

namespace bsk {

// Text to whole number: blanks around, an optional sign directly before the digits, decimal
// or radix#digits (radix 2-36); the value within -32767..32767. The empty text fails; blanks
// only or a sign alone give 0.
std::optional<std::int16_t> textToWholeNumber(std::string_view text);

// A stored or typed text without the blanks that fill its field.
std::string_view withoutTrailingBlanks(std::string_view text);

}  // namespace bsk
