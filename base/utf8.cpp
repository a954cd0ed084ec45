/*
 * Converts between UTF-8 bytes and code points, keeping no state between calls. decodeAt does the
 * validation; validPrefixLength and decode walk a text by the length it returns and stop at 0,
 * which would not advance them. append and codePointCount validate nothing and rely on their
 * input.
 */
#include "base/utf8.h"

#include <cstdint>

namespace bsk::utf8 {

std::size_t decodeAt(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length;
    char32_t value;
    char32_t lowest;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // C0 and C1 could only start overlong forms of values below 0x80, so two-byte leads begin
        // at C2.
        length = 2, value = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // Subtracting cannot wrap while at is within text, and it stops a truncated sequence before
    // its missing bytes are read.
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 gives 0, ED A0 80 gives 0xD800 and F4 90
    // 80 80 gives 0x110000.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

std::size_t validPrefixLength(std::string_view text) {
    std::size_t at = 0;
    char32_t codePoint;
    while (at < text.size()) {
        const std::size_t length = decodeAt(text, at, codePoint);
        if (length == 0) break;
        at += length;
    }
    return at;
}

std::optional<std::u32string> decode(std::string_view text) {
    std::u32string points;
    std::size_t at = 0;
    char32_t codePoint;
    while (at < text.size()) {
        const std::size_t length = decodeAt(text, at, codePoint);
        if (length == 0) return std::nullopt;
        points.push_back(codePoint);
        at += length;
    }
    return points;
}

void append(std::string& out, char32_t codePoint) {
    const auto point = static_cast<std::uint32_t>(codePoint);
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        // For example, 0xE9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        // Continuation bytes have the top bits 10, so every other byte counts as one code point.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace bsk::utf8
