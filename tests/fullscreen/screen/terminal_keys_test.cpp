// Checks how curses input is turned into the codes a DOS keyboard delivers: one byte for an
// ordinary key, or 0 and a scan code for an extended one. Each case lists a first input and those
// that arrive together with it. The test hands the first to decodeKey and lets it fetch the others
// through a callback, then compares both the codes and the number of inputs left unread. The
// suites cover characters, backspace, sequences starting with ESC, and curses key codes.
#define NCURSES_WIDECHAR 1
#include "fullscreen/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>

#include "fullscreen/screen/keys.h"

namespace bsk {
namespace {

// The flag tells characters from key codes, so equal numbers of the two sorts cannot be confused.
CursesInput ch(std::uint32_t character) {
    return {false, character};
}
CursesInput key(int keyCode) {
    return {true, static_cast<std::uint32_t>(keyCode)};
}

// Ctrl-End has no constant in curses, so the decoder learns its number from the context. A value
// above KEY_MAX cannot clash with the predefined key codes.
constexpr int kCtrlEndCode = KEY_MAX + 7;

struct Case {
    std::string name;
    std::vector<CursesInput> inputs;  // the first, then what arrives with it
    DosCodes expected;
    // Inputs the decoder must not consume because they belong to the next key.
    std::size_t leftUnread = 0;
    std::uint32_t eraseCharacter = 127;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class DecodeKey : public testing::TestWithParam<Case> {};

TEST_P(DecodeKey, GivesTheDosCodes) {
    const Case& c = GetParam();
    // Needs at least one input in the case, since the first is passed to decodeKey directly and
    // only the rest are queued.
    std::deque<CursesInput> following(c.inputs.begin() + 1, c.inputs.end());
    // An empty result means that nothing arrived together with the key, which is how a lone ESC is
    // told from the start of a sequence.
    const ReadAtOnce readAtOnce = [&following]() -> std::optional<CursesInput> {
        if (following.empty()) return std::nullopt;
        const CursesInput next = following.front();
        following.pop_front();
        return next;
    };
    const KeyDecodingContext context{c.eraseCharacter, {kCtrlEndCode}};
    EXPECT_EQ(decodeKey(c.inputs.front(), context, readAtOnce), c.expected);
    EXPECT_EQ(following.size(), c.leftUnread);
}

// Stands for a key that exists but has no code of its own. NUL is reported this way too, because a
// single 0 would look like the first half of an extended key.
const DosCodes kUnlisted{0, scan::Unlisted};

// GoogleTest accepts only letters, digits and underscores in these names, so "Alt-1 is F1" becomes
// Alt_1_is_F1. Case names must still differ within a suite after this replacement.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast below is needed because isalnum is undefined for negative char values.
    for (const char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, DecodeKey, testing::Values(
    Case{"letter", {ch('a')}, {'a'}},
    Case{"blank", {ch(' ')}, {' '}},
    Case{"tilde", {ch('~')}, {'~'}},
    Case{"only the ESC reads on", {ch('a'), ch('b')}, {'a'}, 1},
    Case{"accented letter", {ch(U'é')}, {0x82}},
    Case{"line drawing", {ch(U'═')}, {0xCD}},
    Case{"picture of a control code", {ch(U'☺')}, {0x01}},
    Case{"no code page 437 byte", {ch(U'€')}, {}},
    Case{"C1 control", {ch(0x85)}, {}},
    Case{"Ctrl-A", {ch(1)}, {1}},
    Case{"Ctrl-C", {ch(3)}, {3}},
    Case{"Ctrl-G", {ch(7)}, {7}},
    Case{"Tab", {ch(9)}, {9}},
    Case{"Ctrl-J", {ch(10)}, {10}},
    Case{"Enter", {ch(13)}, {13}},
    Case{"Ctrl-Q", {ch(17)}, {17}},
    Case{"Ctrl-S", {ch(19)}, {19}},
    Case{"Ctrl-Z", {ch(26)}, {26}},
    Case{"Ctrl-backslash", {ch(28)}, {28}},
    Case{"NUL is no half key", {ch(0)}, kUnlisted}), caseName);

// 127 and 8 mean backspace whatever the terminal's erase character is. Another character, such as
// 21, does so only when the context names it; otherwise it passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Backspace, DecodeKey, testing::Values(
    Case{"DEL", {ch(127)}, {8}},
    Case{"Ctrl-H", {ch(8)}, {8}},
    Case{"backspace key code", {key(KEY_BACKSPACE)}, {8}},
    Case{"DEL where the erase character is Ctrl-H", {ch(127)}, {8}, 0, 8},
    Case{"erase character of the terminal", {ch(21)}, {8}, 0, 21},
    Case{"Ctrl-U is typed otherwise", {ch(21)}, {21}}), caseName);

// Alt with a digit replaces a function key: 1 to 9 give scan code 58 + digit, so Alt-5 is 63, and
// 0 gives 68. After ESC O, most keypad characters lie 64 above the character they stand for (q is
// 113, 1 is 49), but X for the equals sign does not. An unknown ESC [ sequence must be consumed up
// to its final character, or its remainder would appear as typed text.
INSTANTIATE_TEST_SUITE_P(Escape, DecodeKey, testing::Values(
    Case{"ESC alone", {ch(27)}, {27}},
    Case{"Alt-1 is F1", {ch(27), ch('1')}, {0, 59}},
    Case{"Alt-5 is F5", {ch(27), ch('5')}, {0, 63}},
    Case{"Alt-9 is F9", {ch(27), ch('9')}, {0, 67}},
    Case{"Alt-0 is F10", {ch(27), ch('0')}, {0, 68}},
    Case{"Alt-letter", {ch(27), ch('x')}, kUnlisted},
    Case{"Alt-Enter", {ch(27), ch(13)}, kUnlisted},
    Case{"Alt-ESC", {ch(27), ch(27)}, kUnlisted},
    Case{"Alt-F1", {ch(27), key(KEY_F(1))}, kUnlisted},
    Case{"Alt-1 leaves what follows", {ch(27), ch('1'), ch('2')}, {0, 59}, 1},
    Case{"keypad Enter", {ch(27), ch('O'), ch('M')}, {13}},
    Case{"keypad 1", {ch(27), ch('O'), ch('q')}, {'1'}},
    Case{"keypad 9", {ch(27), ch('O'), ch('y')}, {'9'}},
    Case{"keypad star", {ch(27), ch('O'), ch('j')}, {'*'}},
    Case{"keypad point", {ch(27), ch('O'), ch('n')}, {'.'}},
    Case{"keypad equals", {ch(27), ch('O'), ch('X')}, {'='}},
    Case{"unknown ESC O key", {ch(27), ch('O'), ch('Z'), ch('a')}, kUnlisted, 1},
    Case{"unknown CSI key is read to its end", {ch(27), ch('['), ch('1'), ch(';'), ch('2'),
         ch('P'), ch('a')}, kUnlisted, 1},
    Case{"CSI key with a tilde", {ch(27), ch('['), ch('2'), ch('4'), ch('~'), ch('b')},
         kUnlisted, 1},
    Case{"Alt-[ alone", {ch(27), ch('[')}, kUnlisted}), caseName);

// F1 to F10 are scan codes 59 to 68. Higher function keys, which include the shifted ones, give
// the unlisted code rather than running on past 68 into other keys' numbers. The keypad corners
// give the same codes as the separate Home and PgDn keys.
INSTANTIATE_TEST_SUITE_P(KeyCodes, DecodeKey, testing::Values(
    Case{"F1", {key(KEY_F(1))}, {0, 59}},
    Case{"F2", {key(KEY_F(2))}, {0, 60}},
    Case{"F10", {key(KEY_F(10))}, {0, 68}},
    Case{"F11", {key(KEY_F(11))}, kUnlisted},
    Case{"Shift-F1", {key(KEY_F(13))}, kUnlisted},
    Case{"Shift-Tab", {key(KEY_BTAB)}, {0, 15}},
    Case{"Home", {key(KEY_HOME)}, {0, 71}},
    Case{"End", {key(KEY_END)}, {0, 79}},
    Case{"PgUp", {key(KEY_PPAGE)}, {0, 73}},
    Case{"PgDn", {key(KEY_NPAGE)}, {0, 81}},
    Case{"Left", {key(KEY_LEFT)}, {0, 75}},
    Case{"Right", {key(KEY_RIGHT)}, {0, 77}},
    Case{"Up", {key(KEY_UP)}, {0, 72}},
    Case{"Down", {key(KEY_DOWN)}, {0, 80}},
    Case{"Ins", {key(KEY_IC)}, {0, 82}},
    Case{"Del", {key(KEY_DC)}, {0, 83}},
    Case{"keypad Home", {key(KEY_A1)}, {0, 71}},
    Case{"keypad PgDn", {key(KEY_C3)}, {0, 81}},
    Case{"keypad centre", {key(KEY_B2)}, kUnlisted},
    Case{"keypad Enter", {key(KEY_ENTER)}, {13}},
    Case{"Ctrl-End", {key(kCtrlEndCode)}, {0, 117}},
    Case{"another extended key", {key(kCtrlEndCode + 1)}, kUnlisted},
    Case{"shifted End", {key(KEY_SEND)}, kUnlisted},
    Case{"unknown key", {key(KEY_MAX)}, kUnlisted}), caseName);
// clang-format on

}  // namespace
}  // namespace bsk
