#pragma once
// Decoding of terminal keys, as curses reports them, into DOS key codes: one code 1-255 for an
// ordinary key, or 0 and a scan code for an extended key.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bsk {

// One result of wget_wch: a curses key code (KEY_CODE_YES) or a character.
struct CursesInput {
    bool isKeyCode = false;
    std::uint32_t value = 0;
    bool operator==(const CursesInput&) const = default;
};

struct KeyDecodingContext {
    std::uint32_t eraseCharacter = 127;  // the terminal's erase character: the Backspace key
    std::vector<int> ctrlEndKeyCodes;    // curses key codes bound to Ctrl-End sequences
};

// The DOS codes of one key; empty when the key types nothing (a character that code page 437
// lacks), which the caller answers with the bell.
using DosCodes = std::vector<std::uint8_t>;

// Returns the input that arrived together with the one being decoded (within the escape
// delay), or nothing. ESC followed at once by another key is an Alt-combination.
using ReadAtOnce = std::function<std::optional<CursesInput>()>;

DosCodes decodeKey(const CursesInput& input, const KeyDecodingContext& context,
                   const ReadAtOnce& readAtOnce);

}  // namespace bsk
