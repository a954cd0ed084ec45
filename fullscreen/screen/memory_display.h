#pragma once
// The in-memory back end: a display that is only a cell buffer, and a queue of key codes.
// Used by the tests and the fuzzers.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fullscreen/screen/display.h"

namespace bsk {

// Thrown by readKeyCode when the queue is empty, so that a scripted run always ends.
struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("no more keys") {}
};

class MemoryDisplay : public CellDisplay {
  public:
    explicit MemoryDisplay(bool monochrome = false) : monochrome_(monochrome) {}

    std::uint8_t videoMode() const override;
    void setVideoMode(std::uint8_t mode) override;
    void bell() override { ++bells_; }
    std::uint8_t readKeyCode() override;
    void present() override { ++presents_; }

    // Scripting keys.
    void pushCode(std::uint8_t code) { keys_.push_back(code); }
    void pushText(std::string_view text);
    void pushExtended(std::uint8_t scanCode);
    std::size_t pendingKeys() const { return keys_.size(); }

    // What happened.
    int bells() const { return bells_; }
    int presents() const { return presents_; }
    int modeChanges() const { return modeChanges_; }
    std::uint8_t characterAt(int row, int column) const;  // 1-based
    std::uint8_t attributeAt(int row, int column) const;  // 1-based
    std::string rowText(int row) const;                   // 1-based, all 80 characters

  private:
    bool monochrome_;
    std::deque<std::uint8_t> keys_;
    int bells_ = 0;
    int presents_ = 0;
    int modeChanges_ = 0;
};

}  // namespace bsk
