#include "fullscreen/screen/screen.h"

#include <algorithm>

#include "fullscreen/screen/keys.h"

namespace bsk {

namespace {

constexpr std::uint8_t kStartMarker = 2;
constexpr std::uint8_t kEndMarker = 3;
constexpr std::uint8_t kBlank = ' ';
constexpr int kMaxFieldCount = 80;

// Attribute codes in the order of the attribute table.
constexpr std::array<char, 6> kAttributeCodes = {'N', 'B', 'R', 'F', 'A', 'H'};
constexpr std::size_t kNormalIndex = 0;
constexpr std::size_t kHiddenIndex = 5;
constexpr std::array<std::uint8_t, 6> kColourSet = {0x17, 0x1F, 0x70, 0x97, 0x9C, 0x11};
constexpr std::array<std::uint8_t, 6> kMonochromeSet = {0x07, 0x0F, 0x70, 0x87, 0x8C, 0x00};

// A search that has not found what it looks for after this many cells has passed every cell of
// the screen at least once (a full lap of the 24 field rows, plus the rest of row 25).
constexpr int kSearchLimit = kCellCount;

struct Cell {
    int row;
    int column;
    bool operator==(const Cell&) const = default;
};

bool onScreen(int row, int column) {
    return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

std::size_t cellIndex(Cell cell) {
    return cellOffset(cell.row, cell.column);
}

// One cell forward in reading order; after row 24, column 80 comes row 1, column 1.
Cell stepForward(Cell cell) {
    if (++cell.column > kScreenColumns) {
        cell.column = 1;
        if (++cell.row > kFieldRows) cell.row = 1;
    }
    return cell;
}

// One cell back in reading order; before row 1, column 1 comes row 24, column 80.
Cell stepBack(Cell cell) {
    if (--cell.column < 1) {
        cell.column = kScreenColumns;
        if (--cell.row < 1) cell.row = kFieldRows;
    }
    return cell;
}

// The field search of NEXTFIELD and PREVFIELD: step cell by cell until a start marker (the
// cursor then goes to the cell right of it) or back to the start (then row 1, column 1 and a
// beep). Bounded, so that a start outside the field rows, never met again, also ends.
void searchField(Screen& screen, Cell (*step)(Cell), bool testFirstStep) {
    const ScreenPosition here = screen.GETCURSOR();
    const Cell start{here.row, here.column};
    Cell cell = start;
    for (int steps = 0; steps < kSearchLimit; ++steps) {
        cell = step(cell);
        if (cell == start) break;
        if ((steps > 0 || testFirstStep) && screen.shadow()[cellIndex(cell)] == kStartMarker) {
            const Cell first = stepForward(cell);
            screen.SETCURSOR(static_cast<std::uint8_t>(first.row),
                             static_cast<std::uint8_t>(first.column));
            return;
        }
    }
    screen.SETCURSOR(1, 1);
    screen.BEEP();
}

}  // namespace

Screen::Screen(Display& display) : display_(display) {}

std::uint8_t Screen::attributeFor(char code) const {
    const auto* found = std::find(kAttributeCodes.begin(), kAttributeCodes.end(), code);
    const auto index = found == kAttributeCodes.end()
                           ? kNormalIndex
                           : static_cast<std::size_t>(found - kAttributeCodes.begin());
    return attributes_[index];
}

void Screen::CLEARSCREEN() {
    displayDirty_ = true;
    if (display_.videoMode() == kMonochromeMode) {
        attributes_ = kMonochromeSet;
    } else {
        display_.setVideoMode(kColourTextMode);
        attributes_ = kColourSet;
    }
    const std::uint8_t normal = attributes_[kNormalIndex];
    for (std::size_t i = 0; i < shadow_.size(); i += 2) {
        shadow_[i] = kBlank;
        shadow_[i + 1] = normal;
    }
    REFRESHSCREEN();
}

void Screen::SHOWFIELD(std::uint8_t row, std::uint8_t column, std::uint8_t width, char attribute,
                       char kind, std::string_view text) {
    if (!onScreen(row, column)) return;
    const std::uint8_t attributeByte = attributeFor(attribute);
    const std::uint8_t hidden = attributes_[kHiddenIndex];
    const bool input = kind == kInputKind;
    Cell cell{row, column};
    auto put = [this](Cell at, std::uint8_t character, std::uint8_t attr) {
        shadow_[cellIndex(at)] = character;
        shadow_[cellIndex(at) + 1] = attr;
    };

    int remaining = width;
    if (input) {
        put(cell, kStartMarker, hidden);
        cell = stepForward(cell);
        --remaining;
    }
    for (int i = 1; i <= remaining; ++i) {
        if (input && i == remaining) {
            put(cell, kEndMarker, hidden);
        } else {
            const auto position = static_cast<std::size_t>(i - 1);
            const std::uint8_t character =
                position < text.size() ? static_cast<std::uint8_t>(text[position]) : kBlank;
            put(cell, character, attributeByte);
        }
        cell = stepForward(cell);
    }
}

void Screen::SHOWFIELD(const ScreenField& field) {
    SHOWFIELD(field.row, field.column, field.width, field.attribute, field.kind, field.text.view());
}

void Screen::showEntries(const ScreenTable& table) {
    for (int number = 1; number <= table.size(); ++number) SHOWFIELD(table.entry(number));
}

void Screen::REFRESHSCREEN() {
    displayDirty_ = true;
    display_.writeCells(shadow_);
}

void Screen::SETCURSOR(std::uint8_t row, std::uint8_t column) {
    display_.setCursor({row - 1, column - 1});
}

ScreenPosition Screen::GETCURSOR() const {
    const CursorPosition position = display_.cursor();
    return {static_cast<std::uint8_t>(position.row + 1),
            static_cast<std::uint8_t>(position.column + 1)};
}

std::uint8_t Screen::READSCREENCHAR() const {
    return display_.characterAtCursor();
}

std::uint8_t Screen::shadowCharacter(int row, int column) const {
    return onScreen(row, column) ? shadow_[cellIndex({row, column})] : 0;
}

std::uint8_t Screen::shadowAttribute(int row, int column) const {
    return onScreen(row, column) ? shadow_[cellIndex({row, column}) + 1] : 0;
}

std::string Screen::shadowRowText(int row) const {
    if (row < 1 || row > kScreenRows) return {};
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        text.push_back(static_cast<char>(shadowCharacter(row, column)));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::int16_t Screen::READKEY() {
    displayDirty_ = true;
    for (;;) {
        const ScreenPosition here = GETCURSOR();
        const std::uint8_t code = display_.readKeyCode();
        if (code != code::Extended) {
            switch (code) {
                case code::Backspace:
                    CURSORLEFT();
                    TYPECHAR(kBlank);
                    CURSORLEFT();
                    break;
                case code::Tab:
                    NEXTFIELD();
                    break;
                case code::Enter:
                    return keycode::Enter;
                case code::Esc:
                    return keycode::Esc;
                default:
                    TYPECHAR(code);
                    break;
            }
            continue;
        }
        const std::uint8_t scanCode = display_.readKeyCode();
        if (scanCode >= scan::F1 && scanCode <= scan::F10) {
            return static_cast<std::int16_t>(scanCode - scan::F1 + keycode::F1);
        }
        switch (scanCode) {
            case scan::ShiftTab:
                PREVFIELD();
                break;
            case scan::Home:
                SETCURSOR(1, 1);
                NEXTFIELD();
                break;
            case scan::PgUp: {
                const int above = here.row > 1 ? here.row - 1 : kFieldRows;
                SETCURSOR(static_cast<std::uint8_t>(above), kScreenColumns);
                PREVFIELD();
                break;
            }
            case scan::Left:
                CURSORLEFT();
                break;
            case scan::Right:
                CURSORRIGHT();
                break;
            case scan::End:
                SETCURSOR(kFieldRows, kScreenColumns);
                PREVFIELD();
                break;
            case scan::PgDn: {
                const int below = here.row < kFieldRows ? here.row + 1 : 1;
                SETCURSOR(static_cast<std::uint8_t>(below), 1);
                NEXTFIELD();
                break;
            }
            case scan::CtrlEnd:
                CLEARTOEND();
                break;
            default:
                BEEP();
                break;
        }
    }
}

KeyPress Screen::readKeyPress() {
    displayDirty_ = true;
    KeyPress key;
    key.code = display_.readKeyCode();
    if (key.code == code::Extended) key.scanCode = display_.readKeyCode();
    return key;
}

void Screen::BEEP() {
    display_.bell();
}

void Screen::NEXTFIELD() {
    searchField(*this, stepForward, true);
}

void Screen::PREVFIELD() {
    // The first step is not tested: from a field's first input cell it lands on the field's
    // own start marker, and the search goes on to the previous field.
    searchField(*this, stepBack, false);
}

void Screen::TYPECHAR(std::uint8_t character) {
    display_.teletype(character);
    if (READSCREENCHAR() == kEndMarker) NEXTFIELD();
}

void Screen::CURSORLEFT() {
    const ScreenPosition here = GETCURSOR();
    Cell cell = stepBack({here.row, here.column});
    // From a start marker go back past the previous end marker, to the input cell left of it;
    // a start marker there (a field without input area) is passed over in the same way.
    int steps = 0;
    while (shadow_[cellIndex(cell)] == kStartMarker) {
        do {
            cell = stepBack(cell);
            if (++steps > kSearchLimit) {
                SETCURSOR(1, 1);
                BEEP();
                return;
            }
        } while (shadow_[cellIndex(cell)] != kEndMarker);
        cell = stepBack(cell);
    }
    SETCURSOR(static_cast<std::uint8_t>(cell.row), static_cast<std::uint8_t>(cell.column));
}

void Screen::CURSORRIGHT() {
    const ScreenPosition here = GETCURSOR();
    const Cell cell = stepForward({here.row, here.column});
    SETCURSOR(static_cast<std::uint8_t>(cell.row), static_cast<std::uint8_t>(cell.column));
    if (shadow_[cellIndex(cell)] == kEndMarker) NEXTFIELD();
}

void Screen::CLEARTOEND() {
    const ScreenPosition here = GETCURSOR();
    // Blanks up to the end marker on the cursor's row; without one, up to column 80 of the row.
    for (int column = here.column;; ++column) {
        TYPECHAR(kBlank);
        if (column >= kScreenColumns) break;
        SETCURSOR(here.row, static_cast<std::uint8_t>(column + 1));
        if (READSCREENCHAR() == kEndMarker) break;
    }
    SETCURSOR(here.row, here.column);
}

std::string Screen::READFIELD(std::uint8_t row, std::uint8_t column, int count) {
    if (displayDirty_) {
        display_.readCells(shadow_);
        displayDirty_ = false;
    }
    std::string text;
    if (!onScreen(row, column) || shadow_[cellIndex({row, column})] != kStartMarker) return text;
    count = std::clamp(count, 0, kMaxFieldCount);
    Cell cell = stepForward({row, column});
    bool endReached = false;
    for (int i = 0; i < count; ++i) {
        if (shadow_[cellIndex(cell)] == kEndMarker) endReached = true;
        text.push_back(endReached ? static_cast<char>(kBlank)
                                  : static_cast<char>(shadow_[cellIndex(cell)]));
        cell = stepForward(cell);
    }
    return text;
}

}  // namespace bsk
