#pragma once
// UTF-8 decoding: well-formed sequences only (no overlong forms, no surrogates, nothing past
// U+10FFFF).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bsk::utf8 {

// Decodes the sequence that starts text[at] (at < text.size()): its length, with the code
// point set, or 0 when no well-formed sequence starts there.
std::size_t decodeAt(std::string_view text, std::size_t at, char32_t& codePoint);

// The length of the longest well-formed UTF-8 start of text (text.size() when all of it is).
std::size_t validPrefixLength(std::string_view text);

// The code points of text, or nothing when it is not well-formed UTF-8.
std::optional<std::u32string> decode(std::string_view text);

// The number of code points of well-formed UTF-8 text (its bytes that start a sequence).
std::size_t codePointCount(std::string_view text);

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t codePoint);

}  // namespace bsk::utf8
