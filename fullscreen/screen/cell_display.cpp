#include <algorithm>

#include "fullscreen/screen/display.h"
#include "fullscreen/screen/keys.h"

namespace bsk {

namespace {
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kNormalAttribute = 0x07;
}  // namespace

void CellDisplay::setCursor(CursorPosition position) {
    cursor_.row = std::clamp(position.row, 0, kScreenRows - 1);
    cursor_.column = std::clamp(position.column, 0, kScreenColumns - 1);
}

std::uint8_t CellDisplay::characterAtCursor() const {
    return cells_[cellOffset(cursor_.row + 1, cursor_.column + 1)];
}

void CellDisplay::teletype(std::uint8_t character) {
    switch (character) {
        case code::Bell:
            bell();
            return;
        case code::Backspace:
            if (cursor_.column > 0) --cursor_.column;
            return;
        case code::LineFeed:
            // The display does not scroll: a line feed on the last row stays there.
            if (cursor_.row < kScreenRows - 1) ++cursor_.row;
            return;
        case code::Enter:
            cursor_.column = 0;
            return;
        default:
            break;
    }
    cells_[cellOffset(cursor_.row + 1, cursor_.column + 1)] = character;
    if (++cursor_.column == kScreenColumns) {
        cursor_.column = 0;
        // Past the last cell of the screen typing goes on at the first one.
        if (++cursor_.row == kScreenRows) cursor_.row = 0;
    }
}

void CellDisplay::setVideoMode(std::uint8_t mode) {
    mode_ = mode;
    for (std::size_t i = 0; i < cells_.size(); i += 2) {
        cells_[i] = kBlank;
        cells_[i + 1] = kNormalAttribute;
    }
    cursor_ = {};
}

}  // namespace bsk
