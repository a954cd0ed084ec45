#pragma once
// One pass of a menu or form, as every screen of the program draws it: the date and time from
// the clock, every entry shown, the screen refreshed, the cursor placed, and the message entry
// back to one blank, so that a message shows for the one pass after it was set. Also the one
// way to refuse a key: the message for the next pass, and a beep now.

#include <cstdint>
#include <string_view>

#include "base/clock.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

class ScreenPass {
  public:
    ScreenPass(Screen& screen, const Clock& clock, ScreenTable& table, int messageEntry)
        : screen_(screen), clock_(clock), table_(table), messageEntry_(messageEntry) {}

    // The date and time entries from one reading of the clock.
    void stampDateAndTime() { setDateAndTime(table_, clock_); }
    // Every entry shown, the screen refreshed, the cursor at (row, column); then the message
    // entry goes back to one blank for the next pass.
    void show(std::uint8_t row, std::uint8_t column) {
        screen_.showEntries(table_);
        screen_.REFRESHSCREEN();
        screen_.SETCURSOR(row, column);
        table_.setText(messageEntry_, " ");
    }
    // The message for the next pass, and the beep.
    void refuse(std::string_view message = kInvalidKeyMessage) {
        table_.setText(messageEntry_, message);
        screen_.BEEP();
    }
    // The same with the message shown at once.
    void refuseAndShow(std::string_view message) {
        table_.setText(messageEntry_, message);
        screen_.SHOWFIELD(table_.entry(messageEntry_));
        screen_.BEEP();
    }

    Screen& screen() { return screen_; }

  private:
    Screen& screen_;
    const Clock& clock_;
    ScreenTable& table_;
    int messageEntry_;
};

}  // namespace bsk
