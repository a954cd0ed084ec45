#pragma once
// Text for HTML: the characters with a meaning in markup written as character references.

#include <string>
#include <string_view>

namespace bsk {

// Appends text (UTF-8) with &, <, >, " and ' escaped, so that it reads as itself in element
// content and in quoted attribute values alike.
void appendHtmlEscaped(std::string& out, std::string_view text);

}  // namespace bsk
