#pragma once
// Texts and entries that every menu and form shares: the heading of row 1 with the date and
// the time, the refusal of a key, and the Enter-key symbol of the key prompts.

#include <string_view>

#include "base/clock.h"
#include "fullscreen/screen/screen_table.h"

namespace bsk {

inline constexpr std::string_view kHeadingText = "B A S K E T B A L L";
inline constexpr std::string_view kInvalidKeyMessage = "Invalid key.  Please try again.";
// Bytes 0x11 and 0xD9: in code page 437 they draw an Enter key.
inline constexpr std::string_view kEnterKeySymbol = "\x11\xD9";
// The key prompt of the ID entry and Team Selection screens.
inline constexpr std::string_view kContinuePrompt = "\x11\xD9=To continue, ESC=RETURN";

// Every screen table has the date in entry 1 and the time in entry 3.
inline constexpr int kDateEntry = 1;
inline constexpr int kTimeEntry = 3;

// Sets the date and time entries from one reading of the clock.
inline void setDateAndTime(ScreenTable& table, const Clock& clock) {
    const DateTime moment = clock.now();
    table.setText(kDateEntry, dateText(moment));
    table.setText(kTimeEntry, timeText(moment));
}

}  // namespace bsk
