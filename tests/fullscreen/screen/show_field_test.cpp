/*
 * Checks how screen entries reach the engine's shadow buffer and how the shadow then reaches the
 * display. A parameterised test draws one entry from a table and compares the whole shadow with a
 * buffer computed independently, so a stray cell shows up as well as a missing one. The single
 * tests after it cover the attribute set chosen at a clear, the clear itself, the refresh,
 * overlapping entries and cursor positions. Each starts with CLEARSCREEN, because that call picks
 * the attribute set and blanks the shadow the expectations build on.
 */
#include <map>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace bsk::test {
namespace {

// PC attribute bytes: the low four bits are the foreground, the next three the background, and the
// top bit blinks. So F is N with the top bit set (0x17 + 0x80 = 0x97), and H repeats its
// background as foreground (1 on 1), which hides the text.
const std::map<char, std::uint8_t> kColour = {{'N', 0x17}, {'B', 0x1F}, {'R', 0x70},
                                              {'F', 0x97}, {'A', 0x9C}, {'H', 0x11}};
// The same codes without the blue background: N drops from 0x17 to 0x07 and H becomes 0 on 0. R is
// the same byte in both sets.
const std::map<char, std::uint8_t> kMonochrome = {{'N', 0x07}, {'B', 0x0F}, {'R', 0x70},
                                                  {'F', 0x87}, {'A', 0x8C}, {'H', 0x00}};

std::string repeat(char character, int count) {
    return std::string(static_cast<std::size_t>(count), character);
}

// The two strings run in parallel, one character and one attribute code per cell, so they must
// have equal length. Both are empty for an entry that draws nothing.
struct ShowFieldCase {
    const char* name;
    ScreenField field;
    std::string characters;  // the cells drawn, in reading order from the entry's first cell
    std::string attributes;  // one attribute code per drawn cell
};
void PrintTo(const ShowFieldCase& c, std::ostream* out) {
    *out << c.name;
}

// An input entry spends its first and last cell on the markers 2 and 3, drawn hidden, which leaves
// width - 2 cells for text: width 7 shows five letters of ABCDEFGHIJ. At width 2 only the markers
// remain, and widths 1 and 0 both still draw the opening marker. A constant has no markers, so
// width 0 draws nothing.
const std::vector<ShowFieldCase> kShowFieldCases = {
    {"DateFilledToWidth", Constant(1, 1, 10, "date", 'R'), "date      ", repeat('R', 10)},
    {"ConstantCutAtWidth", Constant(5, 20, 3, "ABCDEF", 'B'), "ABC", "BBB"},
    {"ConstantWidthZero", Constant(5, 20, 0, "ABC"), "", ""},
    {"ConstantWidthOne", Constant(5, 20, 1, "ABC"), "A", "N"},
    {"InputOneBlank", Input(7, 10, 7, " "), "\2     \3", "H" + repeat('N', 5) + "H"},
    {"InputAllInWidth22", Input(4, 40, 22, "ALL ", 'R'), "\2ALL" + repeat(' ', 17) + "\3",
     "H" + repeat('R', 20) + "H"},
    {"InputTextOfWidthLessOne", Input(7, 10, 7, "ABCDEF"), "\2ABCDE\3", "HNNNNNH"},
    {"InputTextLongerThanWidth", Input(7, 10, 7, "ABCDEFGHIJ"), "\2ABCDE\3", "HNNNNNH"},
    {"InputWidthTwo", Input(7, 10, 2, "AB"), "\2\3", "HH"},
    {"InputWidthOne", Input(7, 10, 1, "AB"), "\2", "H"},
    {"InputWidthZero", Input(7, 10, 0, "AB"), "\2", "H"},
    {"WrapsPastColumn80", Constant(1, 75, 10, "0123456789"), "0123456789", repeat('N', 10)},
    {"WrapsPastRow24", Constant(24, 78, 5, "ABCDE", 'A'), "ABCDE", "AAAAA"},
    {"InputWrapsPastRow24", Input(24, 79, 4, "xy"), "\2xy\3", "HNNH"},
    {"LowerCaseCodeIsNormal", Constant(2, 2, 3, "abc", 'n'), "abc", "NNN"},
    {"UnknownCodeIsNormal", Constant(2, 2, 3, "abc", 'X'), "abc", "NNN"},
    {"BlinkCode", Constant(2, 2, 2, "ab", 'F'), "ab", "FF"},
    {"HiddenCode", Constant(2, 2, 2, "ab", 'H'), "ab", "HH"},
    {"RowZeroDrawsNothing", Constant(0, 1, 5, "ABCDE"), "", ""},
    {"RowBelowScreenDrawsNothing", Constant(26, 1, 5, "ABCDE"), "", ""},
    {"ColumnZeroDrawsNothing", Constant(3, 0, 5, "ABCDE"), "", ""},
    {"ColumnPastScreenDrawsNothing", Input(3, 81, 5, "ABCDE"), "", ""},
};

class ShowFieldTest : public ScreenFixture, public ::testing::WithParamInterface<ShowFieldCase> {};

TEST_P(ShowFieldTest, DrawsExactlyItsCellsIntoTheShadowOnly) {
    const ShowFieldCase& c = GetParam();
    screen.CLEARSCREEN();
    // Taken after the clear, which itself writes to the display, so that a later difference can
    // only come from SHOWFIELD.
    const CellBuffer displayBefore = [&] {
        CellBuffer cells;
        display.readCells(cells);
        return cells;
    }();
    screen.SHOWFIELD(c.field);

    // Blank normal screen, with the drawn cells placed in reading order over the 24 field rows.
    CellBuffer expected;
    // A cell is two bytes, the character followed by its attribute, hence the step of 2 here and
    // the 2 * cell below.
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        expected[i] = ' ';
        expected[i + 1] = kColour.at('N');
    }
    // The loop below indexes both strings by the same k, so a table row with unequal lengths must
    // stop here.
    ASSERT_EQ(c.characters.size(), c.attributes.size());
    // Zero-based cell number of the entry's first cell. Row 0 makes it negative, which does no
    // harm because such cases have no characters and the loop never runs.
    const int first = (c.field.row - 1) * kScreenColumns + (c.field.column - 1);
    for (std::size_t k = 0; k < c.characters.size(); ++k) {
        // Running past row 24 continues at row 1 and leaves row 25 alone: for row 24, column 78
        // and width 5, first is 23 * 80 + 77 = 1917, and the cells are 1917, 1918, 1919, 0 and 1.
        const auto cell =
            static_cast<std::size_t>((first + static_cast<int>(k)) % (kFieldRows * kScreenColumns));
        expected[2 * cell] = static_cast<std::uint8_t>(c.characters[k]);
        expected[2 * cell + 1] = kColour.at(c.attributes[k]);
    }
    EXPECT_EQ(screen.shadow(), expected);

    CellBuffer displayAfter;
    display.readCells(displayAfter);
    EXPECT_EQ(displayAfter, displayBefore) << "SHOWFIELD must not reach the display";
}

INSTANTIATE_TEST_SUITE_P(ScreenEntries, ShowFieldTest, ::testing::ValuesIn(kShowFieldCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ScreenAttributeTable, SetFollowsTheDisplayAtEveryClear) {
    for (const bool monochrome : {false, true}) {
        MemoryDisplay display(monochrome);
        Screen screen(display);
        screen.CLEARSCREEN();
        const auto& set = monochrome ? kMonochrome : kColour;
        for (const auto& [code, attribute] : set) {
            EXPECT_EQ(screen.attributeFor(code), attribute) << code << " mono=" << monochrome;
        }
        // Codes are case-sensitive, and one outside the set falls back to N instead of failing.
        for (const char other : {'n', 'b', 'h', 'X', ' ', '\0', 'V'}) {
            EXPECT_EQ(screen.attributeFor(other), set.at('N')) << int{other};
        }
    }
}

// The mode is set again at each clear, even when it is already right. The test's own
// setVideoMode(1) counts as the first change, so the three clears bring the count to 2, 3 and 4.
TEST(ScreenClear, ColourDisplayIsSetToMode3AtEveryClear) {
    CountingDisplay display;
    display.setVideoMode(1);
    Screen screen(display);
    for (int clears = 1; clears <= 3; ++clears) {
        screen.CLEARSCREEN();
        EXPECT_EQ(display.modeChanges(), 1 + clears);
        EXPECT_EQ(display.videoMode(), kColourTextMode);
    }
}

TEST(ScreenClear, MonochromeDisplayKeepsItsMode) {
    MemoryDisplay display(true);
    Screen screen(display);
    screen.CLEARSCREEN();
    screen.CLEARSCREEN();
    EXPECT_EQ(display.modeChanges(), 0);
    EXPECT_EQ(display.videoMode(), kMonochromeMode);
}

TEST(ScreenClear, BlanksAll25RowsWithTheNormalAttribute) {
    for (const bool monochrome : {false, true}) {
        CountingDisplay display(monochrome);
        Screen screen(display);
        screen.CLEARSCREEN();
        // 255 cells from the top left corner fill rows 1 to 3 and 15 cells of row 4, so the clear
        // has something to remove from the field rows.
        screen.SHOWFIELD(1, 1, 255, 'R', kInputKind, "something");
        screen.REFRESHSCREEN();
        // Display positions count from 0, so this is row 25, column 1. The typed text goes there
        // because field wrapping never reaches that row.
        display.setCursor({24, 0});
        display.pushText("typed on row 25");
        display.pushCode(code::Esc);
        ASSERT_EQ(screen.READKEY(), keycode::Esc);
        // Without this check the test could pass on a row 25 that was blank all along.
        ASSERT_NE(display.rowText(25), std::string(80, ' '));

        const int writesBefore = display.writes;
        screen.CLEARSCREEN();
        EXPECT_EQ(display.writes, writesBefore + 1);
        const std::uint8_t normal = monochrome ? 0x07 : 0x17;
        for (int row = 1; row <= kScreenRows; ++row) {
            EXPECT_EQ(display.rowText(row), std::string(80, ' ')) << row;
            EXPECT_EQ(screen.shadowRowText(row), "") << row;
            for (int column = 1; column <= kScreenColumns; ++column) {
                ASSERT_EQ(display.attributeAt(row, column), normal) << row << "," << column;
            }
        }
        EXPECT_TRUE(screen.displayDirty());
    }
}

TEST(ScreenRefresh, ShowsTheWholeShadowInOneTransfer) {
    CountingDisplay display;
    Screen screen(display);
    screen.CLEARSCREEN();
    screen.SHOWFIELD(Constant(1, 30, 19, "B A S K E T B A L L", 'B'));
    screen.SHOWFIELD(Input(3, 10, 22, "Smith"));
    screen.SHOWFIELD(Constant(25, 1, 3, "r25"));
    // Parked away from the entries, to show below that a refresh leaves the cursor where it was.
    display.setCursor({10, 10});
    const int writesBefore = display.writes;
    screen.REFRESHSCREEN();
    EXPECT_EQ(display.writes, writesBefore + 1);
    CellBuffer shown;
    display.readCells(shown);
    EXPECT_EQ(shown, screen.shadow());
    EXPECT_EQ(display.cursor(), (CursorPosition{10, 10}));
    EXPECT_EQ(display.rowText(25).substr(0, 3), "r25");
}

TEST(ScreenShadowRowText, DropsTrailingBlanksOnly) {
    MemoryDisplay display;
    Screen screen(display);
    screen.CLEARSCREEN();
    screen.SHOWFIELD(Constant(2, 3, 10, " a  b"));
    // Column 3 puts two blanks before the text's own leading one, and the inner pair stays as
    // well. Only the fill up to width 10 and the rest of the row are dropped.
    EXPECT_EQ(screen.shadowRowText(2), "   a  b");
    EXPECT_EQ(screen.shadowRowText(3), "");
}

TEST(ScreenLaterEntries, OverwriteEarlierOnes) {
    MemoryDisplay display;
    Screen screen(display);
    screen.CLEARSCREEN();
    // The second entry is three cells wide with two letters, so its padding blank also replaces an
    // A at column 6 and brings its own attribute with it.
    screen.showEntries({Constant(2, 1, 10, "AAAAAAAAAA", 'R'), Constant(2, 4, 3, "bb", 'B')});
    EXPECT_EQ(screen.shadowRowText(2), "AAAbb AAAA");
    EXPECT_EQ(screen.shadowAttribute(2, 3), 0x70);
    EXPECT_EQ(screen.shadowAttribute(2, 6), 0x1F);
    EXPECT_EQ(screen.shadowAttribute(2, 7), 0x70);
}

TEST(ScreenCursor, OneBasedPositionsMapOntoTheDisplay) {
    MemoryDisplay display;
    Screen screen(display);
    screen.CLEARSCREEN();
    screen.SHOWFIELD(Constant(25, 80, 1, "Z"));
    screen.REFRESHSCREEN();
    screen.SETCURSOR(25, 80);
    EXPECT_EQ(display.cursor(), (CursorPosition{24, 79}));
    EXPECT_EQ(screen.GETCURSOR(), At(25, 80));
    EXPECT_EQ(screen.READSCREENCHAR(), 'Z');
    screen.SETCURSOR(1, 1);
    EXPECT_EQ(display.cursor(), (CursorPosition{0, 0}));
}

}  // namespace
}  // namespace bsk::test
