#pragma once
// Code page 437: the glyph of every byte as a Unicode code point, and back.

#include <cstdint>
#include <optional>

namespace bsk::cp437 {

// The glyph shown for a byte: 0 is a blank, 1-31 and 127 are the PC's pictures (☺ ... ▼, ⌂),
// 128-255 the PC's letters, lines and symbols.
char32_t toUnicode(std::uint8_t byte);

// The byte whose glyph is the code point, if there is one. A blank is 32, never 0.
std::optional<std::uint8_t> fromUnicode(char32_t codePoint);

}  // namespace bsk::cp437
