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

}  // namespace bsk
