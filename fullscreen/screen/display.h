#pragma once
// The engine's only way to the display and keyboard: the services of a PC text display
// (video mode, the 80 x 25 cell buffer, the cursor, teletype output, the bell) and a blocking
// keyboard read that delivers DOS key codes.

#include <array>
#include <cstdint>

namespace bsk {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kFieldRows = 24;  // rows that hold entries; row 25 is only cleared
inline constexpr int kCellCount = kScreenRows * kScreenColumns;
inline constexpr std::uint8_t kMonochromeMode = 7;
inline constexpr std::uint8_t kColourTextMode = 3;

// Character byte then attribute byte for every cell, row after row: 4,000 bytes.
using CellBuffer = std::array<std::uint8_t, 2 * kCellCount>;

// Where the character byte of the cell at row and column (both from 1) lies in a CellBuffer;
// its attribute byte follows it.
constexpr std::size_t cellOffset(int row, int column) {
    return static_cast<std::size_t>(2 * ((row - 1) * kScreenColumns + (column - 1)));
}

// Cursor positions are 0-based here, as the BIOS counts them.
struct CursorPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CursorPosition&) const = default;
};

class Display {
  public:
    virtual ~Display() = default;

    virtual std::uint8_t videoMode() const = 0;
    // Mode 3 also blanks the display (normal attribute) and puts the cursor at 0, 0.
    virtual void setVideoMode(std::uint8_t mode) = 0;
    virtual void writeCells(const CellBuffer& cells) = 0;
    virtual void readCells(CellBuffer& cells) const = 0;
    // Positions outside the screen are clamped onto it.
    virtual void setCursor(CursorPosition position) = 0;
    virtual CursorPosition cursor() const = 0;
    virtual std::uint8_t characterAtCursor() const = 0;
    // Teletype output: writes the character at the cursor (keeping the cell's attribute) and
    // advances; 7 rings the bell, 8 moves left, 10 moves down, 13 goes to column 0.
    virtual void teletype(std::uint8_t character) = 0;
    virtual void bell() = 0;
    // Blocks for one key code: 1-255 for an ordinary key; 0 for an extended key, whose scan
    // code the next call returns.
    virtual std::uint8_t readKeyCode() = 0;
    // Brings the real display up to date now (the terminal is otherwise brought up to date
    // when a key is awaited).
    virtual void present() = 0;
};

// The cell buffer, cursor and teletype rules that both back ends share.
class CellDisplay : public Display {
  public:
    void writeCells(const CellBuffer& cells) override { cells_ = cells; }
    void readCells(CellBuffer& cells) const override { cells = cells_; }
    void setCursor(CursorPosition position) override;
    CursorPosition cursor() const override { return cursor_; }
    std::uint8_t characterAtCursor() const override;
    void teletype(std::uint8_t character) override;
    void setVideoMode(std::uint8_t mode) override;

  protected:
    const CellBuffer& cells() const { return cells_; }
    std::uint8_t currentMode() const { return mode_; }
    void setCurrentMode(std::uint8_t mode) { mode_ = mode; }

  private:
    CellBuffer cells_{};
    CursorPosition cursor_{};
    std::uint8_t mode_ = kColourTextMode;
};

}  // namespace bsk
