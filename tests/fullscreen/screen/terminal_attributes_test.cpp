// Checks the translation of PC attribute bytes into curses styles, for terminals with sixteen
// colours, eight colours or none. The tests are tables of an attribute, a colour capability and
// the complete style expected. terminalStyle is checked first for the attribute alone, then
// cellStyle, which also takes into account whether the cell is blank. The macro must come before
// curses.h is included, since that header reads it to decide on its wide-character declarations.
#define NCURSES_WIDECHAR 1
#include "fullscreen/terminal/terminal_attributes.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace bsk {
namespace {

// Fields not named here keep their defaults, so comparing with the result also checks that flags
// such as reverse and underline stay off.
TerminalStyle coloured(int foreground, int background, bool bold = false, bool blink = false) {
    TerminalStyle style;
    style.foreground = foreground;
    style.background = background;
    style.bold = bold;
    style.blink = blink;
    return style;
}

// Leaves the colours at their defaults, as a style for a terminal without colours should have
// them.
TerminalStyle plain(bool bold, bool blink, bool reverse = false) {
    TerminalStyle style;
    style.bold = bold;
    style.blink = blink;
    style.reverse = reverse;
    return style;
}

// The PC and curses number the colours differently: on the PC blue is 1 and red is 4, in curses it
// is the other way round. Attribute 0x43 has background 4 and foreground 3, which is cyan on red,
// and copying the numbers straight across would give yellow on blue.
TEST(TerminalStyle, ColoursInPcOrder) {
    struct Case {
        std::uint8_t attribute;
        TerminalColours colours;
        TerminalStyle expected;
    };
    // With sixteen colours the intensity bit adds 8 to the foreground; with eight it becomes bold.
    // So 0x1F is either bright white or bold white, on blue both times.
    constexpr auto k16 = TerminalColours::Sixteen;
    constexpr auto k8 = TerminalColours::Eight;
    const Case cases[] = {
        {0x17, k16, coloured(COLOR_WHITE, COLOR_BLUE)},
        {0x1F, k16, coloured(COLOR_WHITE + 8, COLOR_BLUE)},
        {0x70, k16, coloured(COLOR_BLACK, COLOR_WHITE)},
        {0x97, k16, coloured(COLOR_WHITE, COLOR_BLUE, false, true)},
        {0x9C, k16, coloured(COLOR_RED + 8, COLOR_BLUE, false, true)},
        {0x26, k16, coloured(COLOR_YELLOW, COLOR_GREEN)},
        {0x43, k16, coloured(COLOR_CYAN, COLOR_RED)},
        {0x65, k16, coloured(COLOR_MAGENTA, COLOR_YELLOW)},
        {0x19, k16, coloured(COLOR_BLUE + 8, COLOR_BLUE)},
        {0x1F, k8, coloured(COLOR_WHITE, COLOR_BLUE, true)},
        {0x9C, k8, coloured(COLOR_RED, COLOR_BLUE, true, true)},
        {0x19, k8, coloured(COLOR_BLUE, COLOR_BLUE, true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalStyle(c.attribute, c.colours), c.expected)
            << "attribute " << std::hex << int{c.attribute};
    }
}

// The blink bit takes no part in the comparison: 0xC4 is blink, background 4 and foreground 4, and
// so is hidden. The intensity bit does count, since 0x19 above is bright blue on blue and stays
// visible.
TEST(TerminalStyle, ForegroundLikeBackgroundIsInvisible) {
    for (const std::uint8_t attribute :
         {std::uint8_t{0x11}, std::uint8_t{0x00}, std::uint8_t{0x77}, std::uint8_t{0xC4}}) {
        EXPECT_TRUE(terminalStyle(attribute, TerminalColours::Sixteen).invisible)
            << std::hex << int{attribute};
    }
    EXPECT_FALSE(terminalStyle(0x17, TerminalColours::Sixteen).invisible);
}

TEST(TerminalStyle, Monochrome) {
    struct Case {
        std::uint8_t attribute;
        TerminalStyle expected;
    };
    TerminalStyle invisible;
    invisible.invisible = true;
    TerminalStyle underline;
    underline.underline = true;
    // Without colours only a few combinations matter: 0x70 is reverse, foreground 1 on background
    // 0 is underline, and 0 on 0 is invisible even with blink and intensity set (0x88). Other
    // colour bits are ignored, so 0x17 looks like 0x07 and 0x8C is simply bold and blinking.
    const Case cases[] = {
        {0x07, plain(false, false)},
        {0x0F, plain(true, false)},
        {0x70, plain(false, false, true)},
        {0x87, plain(false, true)},
        {0x8C, plain(true, true)},
        {0x00, invisible},
        {0x88, invisible},
        {0x01, underline},
        {0x17, plain(false, false)},
        {0xF0, plain(false, true, true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalStyle(c.attribute, TerminalColours::None), c.expected)
            << "attribute " << std::hex << int{c.attribute};
    }
}

// Blanks and invisible cells are drawn in the plain style of their background: what shows of
// a blank is only its background (and, on monochrome, reverse video or underline).
TEST(TerminalStyle, BlankCellsKeepOnlyWhatShows) {
    struct Case {
        std::uint8_t attribute;
        TerminalColours colours;
        bool blank;
        TerminalStyle expected;
    };
    constexpr auto k16 = TerminalColours::Sixteen;
    constexpr auto kMono = TerminalColours::None;
    TerminalStyle hiddenOnBlue = coloured(COLOR_WHITE, COLOR_BLUE);
    hiddenOnBlue.invisible = true;
    TerminalStyle hiddenMono;
    hiddenMono.invisible = true;
    TerminalStyle underline;
    underline.underline = true;
    // The same byte appears blank and not blank: 0x9C as a blank is plain white on blue, as a
    // letter it is blinking bright red. A blank's foreground becomes white whatever it was, even
    // on a white background (0x70). On monochrome a blank loses bold and blink but keeps reverse
    // and underline.
    const Case cases[] = {
        {0x9C, k16, true, coloured(COLOR_WHITE, COLOR_BLUE)},
        {0x1F, k16, true, coloured(COLOR_WHITE, COLOR_BLUE)},
        {0x70, k16, true, coloured(COLOR_WHITE, COLOR_WHITE)},
        {0x11, k16, false, hiddenOnBlue},
        {0x9C, k16, false, coloured(COLOR_RED + 8, COLOR_BLUE, false, true)},
        {0x8C, kMono, true, plain(false, false)},
        {0x70, kMono, true, plain(false, false, true)},
        {0x01, kMono, true, underline},
        {0x00, kMono, false, hiddenMono},
        {0x0F, kMono, false, plain(true, false)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellStyle(c.blank, c.attribute, c.colours), c.expected)
            << "attribute " << std::hex << int{c.attribute} << (c.blank ? " blank" : "");
    }
}

}  // namespace
}  // namespace bsk
