#pragma once
// A Screen on the in-memory display, with helpers for drawing test screens and scripting keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fullscreen/screen/keys.h"
#include "fullscreen/screen/memory_display.h"
#include "fullscreen/screen/screen.h"

namespace bsk::test {

// Counts the whole-screen transfers, which the engine must keep to a minimum.
class CountingDisplay : public MemoryDisplay {
  public:
    using MemoryDisplay::MemoryDisplay;
    void writeCells(const CellBuffer& cells) override {
        ++writes;
        MemoryDisplay::writeCells(cells);
    }
    void readCells(CellBuffer& cells) const override {
        ++reads;
        MemoryDisplay::readCells(cells);
    }
    int writes = 0;
    mutable int reads = 0;
};

// One key as the keyboard delivers it: an ordinary code, or 0 and a scan code.
struct Key {
    bool extended;
    std::uint8_t code;
};
inline Key Ch(std::uint8_t code) {
    return {false, code};
}
inline Key Ext(std::uint8_t scanCode) {
    return {true, scanCode};
}

inline ScreenField Input(std::uint8_t row, std::uint8_t column, std::uint8_t width,
                         std::string_view text = "", char attribute = 'N') {
    return {row, column, width, attribute, kInputKind, text};
}
inline ScreenField Constant(std::uint8_t row, std::uint8_t column, std::uint8_t width,
                            std::string_view text, char attribute = 'N') {
    return {row, column, width, attribute, kConstantKind, text};
}

class ScreenFixture : public ::testing::Test {
  protected:
    explicit ScreenFixture(bool monochrome = false) : display(monochrome), screen(display) {}

    // Clears, draws the entries and shows them, as every screen pass does.
    void draw(const std::vector<ScreenField>& entries) {
        screen.CLEARSCREEN();
        for (const ScreenField& entry : entries) screen.SHOWFIELD(entry);
        screen.REFRESHSCREEN();
    }

    void push(const std::vector<Key>& keys) {
        for (const Key& key : keys) {
            if (key.extended) {
                display.pushExtended(key.code);
            } else {
                display.pushCode(key.code);
            }
        }
    }

    // Runs READKEY over the keys followed by Enter, which must end it.
    void run(const std::vector<Key>& keys) {
        push(keys);
        display.pushCode(code::Enter);
        ASSERT_EQ(screen.READKEY(), keycode::Enter);
        ASSERT_EQ(display.pendingKeys(), 0u);
    }

    ScreenPosition cursor() const { return screen.GETCURSOR(); }
    // The display's text from (row, column), count cells along the row.
    std::string displayText(int row, int column, int count) const {
        return display.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                           static_cast<std::size_t>(count));
    }

    CountingDisplay display;
    Screen screen;
};

inline ScreenPosition At(int row, int column) {
    return {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
}

}  // namespace bsk::test

namespace bsk {
inline void PrintTo(const ScreenPosition& position, std::ostream* out) {
    *out << "(" << int{position.row} << ", " << int{position.column} << ")";
}
}  // namespace bsk
