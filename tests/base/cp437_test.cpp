/*
 * Checks the two-way mapping between code page 437 bytes and Unicode, first single characters
 * through toUnicode and fromUnicode, then strings through toUtf8, appendUtf8Keeping and fromUtf8.
 * Byte 0 is the exception: it shows as a blank, and a blank maps back to 0x20, so the round trips
 * start at 1. The string tests turn on which control bytes stay as they are and which become
 * glyphs.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bsk::cp437 {
namespace {

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 1; byte < 256; ++byte) {
        const auto back = fromUnicode(toUnicode(static_cast<std::uint8_t>(byte)));
        ASSERT_TRUE(back.has_value()) << "byte " << byte;
        EXPECT_EQ(*back, byte);
    }
    EXPECT_EQ(toUnicode(0), U' ');
    EXPECT_EQ(fromUnicode(U' '), std::uint8_t{' '});
}

TEST(Cp437, NoGlyphIsAControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = toUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_GE(glyph, U' ') << "byte " << byte;
        EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "byte " << byte;
    }
}

TEST(Cp437, NamedGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x01, U'☺'},      {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x08, U'◘'}, {0x0A, U'◙'},
        {0x0D, U'♪'},      {0x10, U'►'}, {0x11, U'◄'}, {0x13, U'‼'}, {0x14, U'¶'}, {0x15, U'§'},
        {0x1B, U'←'},      {0x1C, U'∟'}, {0x1F, U'▼'}, {'A', U'A'},  {'~', U'~'},  {0x7F, U'⌂'},
        {0x80, U'Ç'},      {0x9E, U'₧'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xCD, U'═'}, {0xD9, U'┘'},
        {0xDB, U'█'},      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'},
        {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) EXPECT_EQ(toUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0000 is refused although byte 0 shows as a blank, and U+0085 although its value would fit
    // in a byte: byte 0x85 stands for another character.
    for (const char32_t codePoint : {U'\0', U'\u0085', U'€', U'ā', U'😀', U'\uFFFD'}) {
        EXPECT_FALSE(fromUnicode(codePoint).has_value())
            << std::hex << static_cast<std::uint32_t>(codePoint);
    }
}

TEST(Cp437, Utf8GlyphsWithLineControlsKeptOrShown) {
    const std::string bytes = "A\x82\x1B\r\n\x0C\xCD\x7F";
    EXPECT_EQ(toUtf8(bytes, LineControls::Kept), "A\u00E9\u2190\r\n\x0C\u2550\u2302");
    EXPECT_EQ(toUtf8(bytes, LineControls::AsGlyphs), "A\u00E9\u2190\u266A\u25D9\u2640\u2550\u2302");
    EXPECT_EQ(toUtf8(std::string(1, '\0'), LineControls::AsGlyphs), " ");
}

// Only the bytes at the offsets kept stay control bytes: a report's own line ends and form
// feeds among the CR, LF and form feeds of its texts.
TEST(Cp437, Utf8GlyphsKeepingTheOwnControls) {
    const std::string bytes = "a\r\nb\r\n\x0C\x1B\n\r\n\x0C";
    // Offsets count from 0: the CR, LF and form feed at 4 to 6 stay, while the lone LF at 8
    // becomes a glyph. Offset 0 in the last case is a letter, which reads the same either way.
    const struct {
        std::vector<std::uint32_t> kept;
        std::string utf8;
    } cases[] = {
        {{}, "a\u266A\u25D9b\u266A\u25D9\u2640\u2190\u25D9\u266A\u25D9\u2640"},
        {{4, 5, 6, 9, 10, 11}, "a\u266A\u25D9b\r\n\x0C\u2190\u25D9\r\n\x0C"},
        {{0, 11}, "a\u266A\u25D9b\u266A\u25D9\u2640\u2190\u25D9\u266A\u25D9\x0C"},
    };
    for (const auto& c : cases) {
        // Text already in the string must survive, as the bytes are appended to it.
        std::string out = "x";
        appendUtf8Keeping(out, bytes, c.kept);
        EXPECT_EQ(out, "x" + c.utf8);
    }
}

TEST(Cp437, Utf8BackToBytes) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(fromUtf8(toUtf8(one, LineControls::AsGlyphs)), one) << "byte " << byte;
    }
    EXPECT_EQ(fromUtf8("caf\u00E9"), "caf\x82");
    // Ill-formed UTF-8 is refused, and so are well-formed characters without a byte. A raw ESC is
    // among these, since byte 0x1B is reached through its arrow glyph.
    for (const std::string_view refused :
         {"\u20AC", "\x1B", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\xF0\x9F\x98\x80"}) {
        EXPECT_FALSE(fromUtf8(refused).has_value()) << refused;
    }
}

}  // namespace
}  // namespace bsk::cp437
