/*
 * Checks the mapping between the 256 bytes of code page 437 and Unicode in both directions. Bytes
 * 1 to 255 must survive the way to a glyph and back, no glyph may be a control character, a table
 * of samples fixes individual glyphs, and characters that the code page lacks must give no byte.
 */
#include "screen/cp437.h"

#include <gtest/gtest.h>

namespace bsk::cp437 {
namespace {

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
    // The counter is an int because a std::uint8_t would wrap to 0 and never reach 256.
    for (int byte = 1; byte < 256; ++byte) {
        const auto back = fromUnicode(toUnicode(static_cast<std::uint8_t>(byte)));
        ASSERT_TRUE(back.has_value()) << "byte " << byte;
        EXPECT_EQ(*back, byte);
    }
    // Byte 0 is shown as a blank, and a blank goes back to 0x20, so this one byte cannot make the
    // round trip.
    EXPECT_EQ(toUnicode(0), U' ');
    EXPECT_EQ(fromUnicode(U' '), std::uint8_t{' '});
}

TEST(Cp437, NoGlyphIsAControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t glyph = toUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_GE(glyph, U' ') << "byte " << byte;
        // Together with the line above, this rules out the ranges below U+0020 and from U+007F to
        // U+009F, so a printed glyph cannot act as a terminal control. U+00A0, the glyph of 0xFF,
        // is just allowed.
        EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "byte " << byte;
    }
}

TEST(Cp437, NamedGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    // Bytes below 0x20 and 0x7F are control codes in ASCII but have visible glyphs here; the
    // letter and the tilde stand for the part that equals ASCII.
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
    // U+0000 has no byte although byte 0 exists, since that byte shows a blank. U+0085 must not
    // pass through as byte 0x85 merely because the numbers agree.
    for (const char32_t codePoint : {U'\0', U'\u0085', U'€', U'ā', U'😀', U'\uFFFD'}) {
        EXPECT_FALSE(fromUnicode(codePoint).has_value())
            << std::hex << static_cast<std::uint32_t>(codePoint);
    }
}

}  // namespace
}  // namespace bsk::cp437
