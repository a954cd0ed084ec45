#pragma once
// Text for HTML: the characters with a meaning in markup written as character references, and
// numbers, which never need them.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number_text.h"

namespace bsk {

// Appends text (UTF-8) with &, <, >, " and ' escaped, so that it reads as itself in element
// content and in quoted attribute values alike.
void appendHtmlEscaped(std::string& out, std::string_view text);

// Appends the decimal text of value (digits, a leading '-' below zero).
inline void appendWholeNumber(std::string& out, std::int64_t value) {
    char text[kNumberTextRoom];
    out.append(text, static_cast<std::size_t>(putWhole(text, value) - text));
}

}  // namespace bsk
