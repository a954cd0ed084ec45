/*
 * Replays queued key codes and exposes the resulting cells, so a run can be scripted and then
 * inspected.
 */
#include "fullscreen/screen/memory_display.h"

#include <string>

namespace bsk {

namespace {
std::size_t cellIndex(int row, int column) {
    // Out-of-range positions give an index that at() refuses.
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
        // One past the last byte, 4000. Without the check, row 1 column 81 would give offset 160,
        // the first cell of row 2.
        return 2 * static_cast<std::size_t>(kCellCount);
    }
    return cellOffset(row, column);
}
}  // namespace

std::uint8_t MemoryDisplay::videoMode() const {
    // A monochrome display reports mode 7 whatever mode has been set.
    return monochrome_ ? kMonochromeMode : currentMode();
}

void MemoryDisplay::setVideoMode(std::uint8_t mode) {
    ++modeChanges_;
    CellDisplay::setVideoMode(mode);
}

std::uint8_t MemoryDisplay::readKeyCode() {
    if (keys_.empty()) throw KeysExhausted();
    const std::uint8_t code = keys_.front();
    keys_.pop_front();
    return code;
}

void MemoryDisplay::pushText(std::string_view text) {
    for (const char character : text) pushCode(static_cast<std::uint8_t>(character));
}

void MemoryDisplay::pushExtended(std::uint8_t scanCode) {
    // The 0 goes first: it tells the reader that the next code is a scan code.
    pushCode(0);
    pushCode(scanCode);
}

std::uint8_t MemoryDisplay::characterAt(int row, int column) const {
    return cells().at(cellIndex(row, column));
}

std::uint8_t MemoryDisplay::attributeAt(int row, int column) const {
    // The attribute byte follows its character; a refused index becomes 4001, still out of range.
    return cells().at(cellIndex(row, column) + 1);
}

std::string MemoryDisplay::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        text.push_back(static_cast<char>(characterAt(row, column)));
    }
    return text;
}

}  // namespace bsk
