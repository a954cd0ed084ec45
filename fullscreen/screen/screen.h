#pragma once
// Module screen: composes screens in the ShadowScreen, shows them whole, runs the keyboard
// dialogue of input fields (READKEY) and reads typed fields back (READFIELD).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fullscreen/screen/display.h"
#include "fullscreen/screen/screen_table.h"

namespace bsk {

// Rows and columns of the engine's operations count from 1.
struct ScreenPosition {
    std::uint8_t row = 1;
    std::uint8_t column = 1;
    bool operator==(const ScreenPosition&) const = default;
};

// A key as the keyboard gave it: an ordinary code (1-255), or code 0 and the scan code of an
// extended key.
struct KeyPress {
    std::uint8_t code = 0;
    std::uint8_t scanCode = 0;
    bool extended() const { return code == 0; }
    bool operator==(const KeyPress&) const = default;
};

class Screen {
  public:
    explicit Screen(Display& display);

    // Drawing (the ShadowScreen and the display).
    void CLEARSCREEN();
    void SHOWFIELD(std::uint8_t row, std::uint8_t column, std::uint8_t width, char attribute,
                   char kind, std::string_view text);
    void SHOWFIELD(const ScreenField& field);
    // SHOWFIELD every entry of the table in index order.
    void showEntries(const ScreenTable& table);
    void REFRESHSCREEN();

    // Cursor.
    void SETCURSOR(std::uint8_t row, std::uint8_t column);
    ScreenPosition GETCURSOR() const;
    std::uint8_t READSCREENCHAR() const;

    // Keyboard.
    std::int16_t READKEY();
    // The next key as it is, for a screen whose keys are commands rather than typing (the
    // live scorebook): nothing is typed, no cursor moves.
    KeyPress readKeyPress();
    void BEEP();
    void NEXTFIELD();
    void PREVFIELD();
    void TYPECHAR(std::uint8_t character);
    void CURSORLEFT();
    void CURSORRIGHT();
    void CLEARTOEND();

    // The count characters of the input field whose start marker is at (row, column), or the
    // empty text when no start marker is there.
    std::string READFIELD(std::uint8_t row, std::uint8_t column, int count);

    // Brings the real display up to date at once (a report shows "Printing.." this way).
    void present() { display_.present(); }

    // State, for the program's end and for tests.
    const CellBuffer& shadow() const { return shadow_; }
    std::uint8_t shadowCharacter(int row, int column) const;  // 1-based
    std::uint8_t shadowAttribute(int row, int column) const;  // 1-based
    std::uint8_t attributeFor(char code) const;
    bool displayDirty() const { return displayDirty_; }
    // The text of one row of the ShadowScreen (1-based), trailing blanks removed.
    std::string shadowRowText(int row) const;

  private:
    Display& display_;
    CellBuffer shadow_{};
    std::array<std::uint8_t, 6> attributes_{};
    bool displayDirty_ = false;
};

}  // namespace bsk
