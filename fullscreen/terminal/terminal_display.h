#pragma once
// The terminal back end: the 80 x 25 cells drawn with ncursesw at the top left of the
// terminal, code page 437 shown as Unicode, keys decoded to DOS key codes.

#include <memory>

#include "base/termination.h"
#include "fullscreen/screen/display.h"

namespace bsk {

class TerminalDisplay : public CellDisplay {
  public:
    TerminalDisplay();            // starts curses (raw, no echo, keypad, short escape delay)
    ~TerminalDisplay() override;  // restores the terminal
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    std::uint8_t videoMode() const override;
    void bell() override;
    std::uint8_t readKeyCode() override;
    void present() override;

    // Ends curses and restores the terminal; safe to call more than once.
    void restore();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace bsk
