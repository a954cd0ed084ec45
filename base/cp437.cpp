/*
 * Converts between code page 437 bytes and Unicode through tables built at compile time from one
 * glyph list, so both directions agree. Output to UTF-8 copies ready-made sequences byte by byte,
 * with control bytes either passed through or drawn as glyphs. Input decodes one code point at a
 * time and looks it up in a sorted reverse table, giving up on the first failure.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.h"

namespace bsk::cp437 {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00-0x1F: blank, then the pictures of the control codes.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7F: ASCII, with the house for 0x7F.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80-0xFF
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// (code point, byte) for bytes 1-255, sorted by code point; byte 0 shares the blank with 32
// and is left out so that a blank maps back to 32.
using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 255>;

constexpr ReverseTable makeReverseTable() {
    ReverseTable table{};
    // Starts at 1, so each byte sits one slot lower until the sort reorders them.
    for (int byte = 1; byte < 256; ++byte) {
        table[static_cast<std::size_t>(byte - 1)] = {kGlyphs[static_cast<std::size_t>(byte)],
                                                     static_cast<std::uint8_t>(byte)};
    }
    // Pairs compare by code point first; the binary search in fromUnicode depends on this order.
    // The code points are distinct, so the byte never decides.
    std::sort(table.begin(), table.end());
    return table;
}

constexpr ReverseTable kReverse = makeReverseTable();

// The UTF-8 form of every glyph, at most three bytes (all glyphs lie below U+10000).
struct Utf8Glyph {
    // The length is stored because unused bytes are zero and the sequence has no terminator when
    // it fills all three.
    std::uint8_t size;
    std::array<char, 3> bytes;
};

// Each trailing byte carries six bits of the code point under the mark 0x80, and the lead byte
// holds the rest. U+00E9 becomes C3 A9, and U+2502 becomes E2 94 82.
constexpr Utf8Glyph utf8Of(char32_t point) {
    if (point < 0x80) return {1, {static_cast<char>(point), 0, 0}};
    if (point < 0x800) {
        return {
            2,
            {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F)), 0}};
    }
    return {
        3,
        {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
         static_cast<char>(0x80 | (point & 0x3F))}};
}

constexpr std::array<Utf8Glyph, 256> makeUtf8Table() {
    std::array<Utf8Glyph, 256> table{};
    for (std::size_t byte = 0; byte < 256; ++byte) table[byte] = utf8Of(kGlyphs[byte]);
    return table;
}

constexpr std::array<Utf8Glyph, 256> kUtf8 = makeUtf8Table();

bool isLineControl(std::uint8_t byte) {
    return byte == 0x0A || byte == 0x0C || byte == 0x0D;
}

}  // namespace

char32_t toUnicode(std::uint8_t byte) {
    return kGlyphs[byte];
}

std::optional<std::uint8_t> fromUnicode(char32_t codePoint) {
    const auto found =
        std::lower_bound(kReverse.begin(), kReverse.end(), codePoint,
                         [](const auto& entry, char32_t value) { return entry.first < value; });
    // lower_bound stops at the first entry not below the code point, which may be a larger one, so
    // equality still has to be checked.
    if (found == kReverse.end() || found->first != codePoint) return std::nullopt;
    return found->second;
}

void appendUtf8(std::string& out, std::string_view bytes, LineControls lineControls) {
    std::size_t position = 0;
    while (position < bytes.size()) {
        // A run of printable ASCII is its own UTF-8.
        std::size_t runEnd = position;
        while (runEnd < bytes.size() && bytes[runEnd] >= 0x20 && bytes[runEnd] < 0x7F) ++runEnd;
        // Bytes from 0x80 up end the run whether char is signed or not: they are negative, or
        // above 0x7F. 0x7F itself is left out because its glyph is the house.
        if (runEnd > position) {
            out.append(bytes.data() + position, runEnd - position);
            position = runEnd;
            continue;
        }
        const char character = bytes[position++];
        const auto byte = static_cast<std::uint8_t>(character);
        if (lineControls == LineControls::Kept && isLineControl(byte)) {
            out.push_back(character);
            continue;
        }
        // Byte 0 comes out as an ordinary space here, so converting back yields 32 and not 0.
        const Utf8Glyph& glyph = kUtf8[byte];
        out.append(glyph.bytes.data(), glyph.size);
    }
}

void appendUtf8Keeping(std::string& out, std::string_view bytes,
                       std::span<const std::uint32_t> kept) {
    std::size_t position = 0;
    // Offsets must be below the size and strictly ascending: after one at 5 the position is 6, and
    // a repeated 5 would make the length wrap around.
    for (const std::uint32_t at : kept) {
        appendUtf8(out, bytes.substr(position, at - position), LineControls::AsGlyphs);
        out.push_back(bytes[at]);
        position = at + std::size_t{1};
    }
    // A kept last byte leaves the position equal to the size, for which substr gives an empty
    // tail.
    appendUtf8(out, bytes.substr(position), LineControls::AsGlyphs);
}

std::string toUtf8(std::string_view bytes, LineControls lineControls) {
    std::string out;
    // Each byte yields at least one, so this is the minimum; glyphs outside ASCII make the string
    // grow further.
    out.reserve(bytes.size());
    appendUtf8(out, bytes, lineControls);
    return out;
}

std::optional<std::string> fromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        char32_t point = 0;
        const std::size_t length = utf8::decodeAt(text, position, point);
        // Zero marks a sequence that could not be decoded; returning also matters because the
        // position would not advance.
        if (length == 0) return std::nullopt;
        position += length;
        const std::optional<std::uint8_t> byte = fromUnicode(point);
        // One unmapped character rejects the whole text, with no substitute put in. That includes
        // a line feed: U+000A is no glyph in the table, though U+25D9, the picture of byte 10, is.
        if (!byte) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

}  // namespace bsk::cp437
