#pragma once
// How a PC text attribute (bits 0-3 foreground, 4-6 background, 7 blink) is shown on a
// terminal with 16, 8 or no colours.

#include <cstdint>

namespace bsk {

enum class TerminalColours { None, Eight, Sixteen };

struct TerminalStyle {
    int foreground = -1;  // curses colour numbers; -1 on a terminal without colours
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;  // the cell is shown as a blank
    bool operator==(const TerminalStyle&) const = default;
};

TerminalStyle terminalStyle(std::uint8_t attribute, TerminalColours colours);

// The colours of the screens' ordinary text (light grey on blue). The terminal rests in them
// between updates (curses' colour pair 0), so typing into a field needs no colour change.
inline constexpr std::uint8_t kRestingAttribute = 0x17;

// How a cell is drawn: a blank looks the same whatever its foreground, brightness or blink,
// so blanks (and invisible cells) get the plain style of their background, which spares the
// terminal attribute changes around them.
TerminalStyle cellStyle(bool blank, std::uint8_t attribute, TerminalColours colours);

}  // namespace bsk
