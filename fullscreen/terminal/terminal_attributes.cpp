#include "fullscreen/terminal/terminal_attributes.h"

#include <curses.h>

#include <array>

namespace bsk {

namespace {

// The PC's colours 0-7 are black, blue, green, cyan, red, magenta, brown, light grey; the
// terminal numbers them in another order.
constexpr std::array<int, 8> kTerminalColourOf = {
    COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

constexpr std::uint8_t kBright = 0x08;
constexpr std::uint8_t kBlink = 0x80;

// A monochrome display knows normal, high intensity, underline, reverse and invisible cells;
// like a colour one it hides text in the colour of its background.
TerminalStyle monochromeStyle(std::uint8_t attribute) {
    TerminalStyle style;
    const int foreground = attribute & 0x07;
    const int background = (attribute >> 4) & 0x07;
    style.blink = (attribute & kBlink) != 0;
    if (foreground == background) {
        style.invisible = true;
        style.blink = false;
        return style;
    }
    style.bold = (attribute & kBright) != 0;
    if (background != 0) {
        // Dark text on a light background is reverse video; anything else shows as normal.
        style.reverse = foreground == 0;
    } else {
        style.underline = foreground == 1;
    }
    return style;
}

}  // namespace

TerminalStyle terminalStyle(std::uint8_t attribute, TerminalColours colours) {
    if (colours == TerminalColours::None) return monochromeStyle(attribute);
    TerminalStyle style;
    const int foreground = attribute & 0x07;
    const int background = (attribute >> 4) & 0x07;
    const bool bright = (attribute & kBright) != 0;
    style.foreground = kTerminalColourOf[static_cast<std::size_t>(foreground)];
    style.background = kTerminalColourOf[static_cast<std::size_t>(background)];
    style.blink = (attribute & kBlink) != 0;
    if (bright) {
        if (colours == TerminalColours::Sixteen) {
            style.foreground += 8;
        } else {
            style.bold = true;
        }
    } else if (foreground == background) {
        // Text in the colour of its background is never seen (the field markers use that).
        style.invisible = true;
    }
    return style;
}

TerminalStyle cellStyle(bool blank, std::uint8_t attribute, TerminalColours colours) {
    TerminalStyle style = terminalStyle(attribute, colours);
    if (!blank && !style.invisible) return style;
    TerminalStyle plainBlank;
    plainBlank.invisible = style.invisible;
    if (colours == TerminalColours::None) {
        // Reverse and underline show on a blank; an invisible cell is a plain blank.
        plainBlank.reverse = style.reverse && !style.invisible;
        plainBlank.underline = style.underline && !style.invisible;
        return plainBlank;
    }
    plainBlank.foreground = COLOR_WHITE;
    plainBlank.background = style.background;
    return plainBlank;
}

}  // namespace bsk
