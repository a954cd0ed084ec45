#define NCURSES_WIDECHAR 1
#include "fullscreen/terminal/terminal_keys.h"

#include <curses.h>

#include <algorithm>
#include <string_view>

#include "base/cp437.h"
#include "fullscreen/screen/keys.h"

namespace bsk {

namespace {

constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kDelete = 127;
constexpr std::uint32_t kControlSequenceIntroducer = '[';
constexpr std::uint32_t kSingleShiftThree = 'O';

DosCodes extended(std::uint8_t scanCode) {
    return {code::Extended, scanCode};
}

std::optional<std::uint8_t> scanCodeOf(int keyCode) {
    if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) {
        return static_cast<std::uint8_t>(scan::F1 + (keyCode - KEY_F(1)));
    }
    struct Entry {
        int keyCode;
        std::uint8_t scanCode;
    };
    // The keypad's cursor block reports the same keys as the separate keys.
    static constexpr Entry kTable[] = {
        {KEY_BTAB, scan::ShiftTab}, {KEY_HOME, scan::Home},   {KEY_A1, scan::Home},
        {KEY_END, scan::End},       {KEY_C1, scan::End},      {KEY_PPAGE, scan::PgUp},
        {KEY_A3, scan::PgUp},       {KEY_NPAGE, scan::PgDn},  {KEY_C3, scan::PgDn},
        {KEY_LEFT, scan::Left},     {KEY_RIGHT, scan::Right}, {KEY_UP, scan::Up},
        {KEY_DOWN, scan::Down},     {KEY_IC, scan::Ins},      {KEY_DC, scan::Del},
    };
    for (const Entry& entry : kTable) {
        if (entry.keyCode == keyCode) return entry.scanCode;
    }
    return std::nullopt;
}

DosCodes decodeKeyCode(int keyCode, const KeyDecodingContext& context) {
    if (keyCode == KEY_BACKSPACE) return {code::Backspace};
    if (keyCode == KEY_ENTER) return {code::Enter};
    if (std::find(context.ctrlEndKeyCodes.begin(), context.ctrlEndKeyCodes.end(), keyCode) !=
        context.ctrlEndKeyCodes.end()) {
        return extended(scan::CtrlEnd);
    }
    return extended(scanCodeOf(keyCode).value_or(scan::Unlisted));
}

DosCodes decodeCharacter(std::uint32_t character, const KeyDecodingContext& context) {
    if (character == kDelete || character == context.eraseCharacter) return {code::Backspace};
    // A NUL would read as the first half of an extended key.
    if (character == 0) return extended(scan::Unlisted);
    if (character < 0x20) return {static_cast<std::uint8_t>(character)};
    if (const auto byte = cp437::fromUnicode(static_cast<char32_t>(character))) return {*byte};
    return {};
}

// The keypad in application mode: ESC O and a letter, for keys that the terminal entry does
// not name. Enter, then the keys from '*' (ESC O j) to '9' (ESC O y), and '=' (ESC O X).
std::optional<std::uint8_t> keypadCharacter(std::uint32_t letter) {
    constexpr std::string_view kFromJ = "*+,-./0123456789";
    if (letter == 'M') return code::Enter;
    if (letter == 'X') return static_cast<std::uint8_t>('=');
    if (letter >= 'j' && letter < 'j' + kFromJ.size()) {
        return static_cast<std::uint8_t>(kFromJ[letter - 'j']);
    }
    return std::nullopt;
}

// ESC [ and ESC O start the sequences of special keys. One that curses does not know is read
// to its end, so that its characters are not typed.
DosCodes decodeUnknownSequence(std::uint32_t introducer, const ReadAtOnce& readAtOnce) {
    if (introducer == kSingleShiftThree) {
        const auto next = readAtOnce();
        if (next && !next->isKeyCode) {
            if (const auto character = keypadCharacter(next->value)) return {*character};
        }
        return extended(scan::Unlisted);
    }
    while (const auto next = readAtOnce()) {
        if (next->isKeyCode || next->value < 0x20 || next->value > 0x7E) break;
        if (next->value >= 0x40) break;  // the final byte
    }
    return extended(scan::Unlisted);
}

DosCodes decodeAltCombination(const CursesInput& following, const ReadAtOnce& readAtOnce) {
    if (!following.isKeyCode) {
        // Alt-1 to Alt-9 and Alt-0 stand for F1 to F10, which terminal windows often keep.
        if (following.value >= '1' && following.value <= '9') {
            return extended(static_cast<std::uint8_t>(scan::F1 + (following.value - '1')));
        }
        if (following.value == '0') return extended(scan::F10);
        if (following.value == kControlSequenceIntroducer || following.value == kSingleShiftThree) {
            return decodeUnknownSequence(following.value, readAtOnce);
        }
    }
    return extended(scan::Unlisted);
}

}  // namespace

DosCodes decodeKey(const CursesInput& input, const KeyDecodingContext& context,
                   const ReadAtOnce& readAtOnce) {
    if (input.isKeyCode) return decodeKeyCode(static_cast<int>(input.value), context);
    if (input.value == kEscape) {
        if (const auto following = readAtOnce())
            return decodeAltCombination(*following, readAtOnce);
        return {code::Esc};
    }
    return decodeCharacter(input.value, context);
}

}  // namespace bsk
