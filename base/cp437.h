#pragma once
// Code page 437: the glyph of every byte as a Unicode code point, and back.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bsk::cp437 {

// The glyph shown for a byte: 0 is a blank, 1-31 and 127 are the PC's pictures (☺ ... ▼, ⌂),
// 128-255 the PC's letters, lines and symbols.
char32_t toUnicode(std::uint8_t byte);

// The byte whose glyph is the code point, if there is one. A blank is 32, never 0.
std::optional<std::uint8_t> fromUnicode(char32_t codePoint);

// What becomes of CR, LF and form feed in a conversion to UTF-8: kept as they are (a report's
// line ends and page breaks), or shown as their glyphs like every other control byte (a text
// from a record).
enum class LineControls { Kept, AsGlyphs };

// Appends the bytes as the UTF-8 of their glyphs, so that no byte reaches a terminal as a
// control character (with LineControls::Kept, CR, LF and form feed excepted).
void appendUtf8(std::string& out, std::string_view bytes, LineControls lineControls);
std::string toUtf8(std::string_view bytes, LineControls lineControls);
// Appends the bytes as the UTF-8 of their glyphs, every control byte as its glyph but those at
// the offsets kept (ascending), which pass as they are: a report's own line ends and form feeds
// among the texts it holds.
void appendUtf8Keeping(std::string& out, std::string_view bytes,
                       std::span<const std::uint32_t> kept);

// UTF-8 text as code page 437 bytes; nothing when the text is not UTF-8 or holds a character
// that has no byte.
std::optional<std::string> fromUtf8(std::string_view text);

}  // namespace bsk::cp437
