/*
 * Checks what READKEY does with the keys it is given: move between and within input fields, type,
 * blank, beep or return a key code. Most tests are driven by tables: a layout is drawn, the cursor
 * placed, the keys run, and the cursor, bells and display compared. A start marker (character 2)
 * and an end marker (character 3) enclose the input area of a field on the screen. Typing changes
 * the display alone, while the shadow and the attributes stay as drawn, so both buffers are
 * checked.
 */
#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace bsk::test {
namespace {

// Four input fields: A (3,10) area 3,11-15; B (3,30) area 3,31-32; C (10,1) area 10,2-5;
// D (20,70) area 20,71-73. Plus a heading that is no field.
const std::vector<ScreenField> kFourFields = {
    Constant(1, 30, 19, "B A S K E T B A L L", 'B'),
    Input(3, 10, 7, "HELLO"),
    Input(3, 30, 4, "ab"),
    Input(10, 1, 6, "wxyz"),
    Input(20, 70, 5, "123"),
};
// One input field, as on the ID screen: (12,40) area 12,41-45.
const std::vector<ScreenField> kOneField = {Input(12, 40, 7, " ")};
// No input fields, as on the main menu.
const std::vector<ScreenField> kNoFields = {Constant(5, 1, 20, "Main menu text")};

enum class Layout { FourFields, OneField, NoFields };

const std::vector<ScreenField>& entries(Layout layout) {
    switch (layout) {
        case Layout::FourFields:
            return kFourFields;
        case Layout::OneField:
            return kOneField;
        case Layout::NoFields:
            break;
    }
    return kNoFields;
}

class ScreenKeyboard : public ScreenFixture {
  protected:
    void start(Layout layout, ScreenPosition at) {
        draw(entries(layout));
        screen.SETCURSOR(at.row, at.column);
    }
};

struct MoveCase {
    const char* name;
    Layout layout;
    ScreenPosition from;
    std::vector<Key> keys;
    // Where the cursor ends after all the keys. Left and Right step cell by cell within an area
    // and jump from its edge to the neighbouring field: from (3,31) Left goes to (3,15), the last
    // cell of A. Outside fields they wrap between (1,1) and (24,80), so row 25 is left out.
    ScreenPosition to;
    int beeps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message instead of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

// Defined before kMoveCases, which copies it: objects at namespace scope in one file are
// initialised from top to bottom.
const Key kTab = Ch(code::Tab);
const Key kShiftTab = Ext(scan::ShiftTab);

// Tab looks forward for a start marker, Shift-Tab backward, and the cursor goes to the cell after
// it. From (3,32) Shift-Tab meets B's own marker at (3,30) and lands on (3,31); from (3,31) it
// goes on to A. PgDn does not look at column 1 of the next row, so from (9,40) it misses the
// marker at (10,1) and stops in D. PgUp looks back from the row above: from (3,20) it finds
// nothing in rows 2 and 1 and wraps to D. A failed search puts the cursor at (1,1) and beeps.
const std::vector<MoveCase> kMoveCases = {
    {"TabFromFirstCell", Layout::FourFields, At(3, 11), {kTab}, At(3, 31), 0},
    {"TabFromInsideField", Layout::FourFields, At(3, 13), {kTab}, At(3, 31), 0},
    {"TabFromLastFieldWraps", Layout::FourFields, At(20, 72), {kTab}, At(3, 11), 0},
    {"TabFromTopLeft", Layout::FourFields, At(1, 1), {kTab}, At(3, 11), 0},
    {"TabFromRow25", Layout::FourFields, At(25, 10), {kTab}, At(3, 11), 0},
    {"TabVisitsAllInOrder", Layout::FourFields, At(3, 11), {kTab, kTab, kTab, kTab}, At(3, 11), 0},
    {"ShiftTabFromFirstCellGoesToPrevious",
     Layout::FourFields,
     At(3, 31),
     {kShiftTab},
     At(3, 11),
     0},
    {"ShiftTabFromFirstFieldWraps", Layout::FourFields, At(3, 11), {kShiftTab}, At(20, 71), 0},
    {"ShiftTabInsideFieldGoesToItsStart", Layout::FourFields, At(3, 32), {kShiftTab}, At(3, 31), 0},
    {"ShiftTabFromRow25", Layout::FourFields, At(25, 10), {kShiftTab}, At(20, 71), 0},
    {"HomeGoesToFirstField", Layout::FourFields, At(20, 72), {Ext(scan::Home)}, At(3, 11), 0},
    {"EndGoesToLastField", Layout::FourFields, At(3, 11), {Ext(scan::End)}, At(20, 71), 0},
    {"PgDnPassesOverColumn1Field", Layout::FourFields, At(9, 40), {Ext(scan::PgDn)}, At(20, 71), 0},
    {"PgDnToRowBelow", Layout::FourFields, At(2, 5), {Ext(scan::PgDn)}, At(3, 11), 0},
    {"PgDnFromRow24WrapsToRow1", Layout::FourFields, At(24, 5), {Ext(scan::PgDn)}, At(3, 11), 0},
    {"PgUpFindsFieldOnRowAbove", Layout::FourFields, At(11, 3), {Ext(scan::PgUp)}, At(10, 2), 0},
    {"PgUpFromRow1WrapsToRow24", Layout::FourFields, At(1, 5), {Ext(scan::PgUp)}, At(20, 71), 0},
    {"PgUpSearchesBackPastRow1", Layout::FourFields, At(3, 20), {Ext(scan::PgUp)}, At(20, 71), 0},
    {"LeftInsideField", Layout::FourFields, At(3, 13), {Ext(scan::Left)}, At(3, 12), 0},
    {"LeftFromFirstCellToPreviousLast",
     Layout::FourFields,
     At(3, 31),
     {Ext(scan::Left)},
     At(3, 15),
     0},
    {"LeftFromFirstFieldWraps", Layout::FourFields, At(3, 11), {Ext(scan::Left)}, At(20, 73), 0},
    {"LeftFromTopLeftWraps", Layout::FourFields, At(1, 1), {Ext(scan::Left)}, At(24, 80), 0},
    {"RightInsideField", Layout::FourFields, At(3, 12), {Ext(scan::Right)}, At(3, 13), 0},
    {"RightFromLastCellToNextField",
     Layout::FourFields,
     At(3, 15),
     {Ext(scan::Right)},
     At(3, 31),
     0},
    {"RightPastColumn80", Layout::FourFields, At(1, 80), {Ext(scan::Right)}, At(2, 1), 0},
    {"RightPastRow24", Layout::FourFields, At(24, 80), {Ext(scan::Right)}, At(1, 1), 0},
    {"SingleTabFromInside", Layout::OneField, At(12, 43), {kTab}, At(12, 41), 0},
    {"SingleTabFromFirstCell", Layout::OneField, At(12, 41), {kTab}, At(12, 41), 0},
    {"SingleShiftTabFromFirstCell", Layout::OneField, At(12, 41), {kShiftTab}, At(1, 1), 1},
    {"SingleLeftFromFirstCell", Layout::OneField, At(12, 41), {Ext(scan::Left)}, At(12, 45), 0},
    {"SingleRightFromLastCell", Layout::OneField, At(12, 45), {Ext(scan::Right)}, At(12, 41), 0},
    {"NoFieldsTab", Layout::NoFields, At(5, 5), {kTab}, At(1, 1), 1},
    {"NoFieldsShiftTab", Layout::NoFields, At(5, 5), {kShiftTab}, At(1, 1), 1},
    {"NoFieldsHome", Layout::NoFields, At(5, 5), {Ext(scan::Home)}, At(1, 1), 1},
    {"NoFieldsEnd", Layout::NoFields, At(5, 5), {Ext(scan::End)}, At(1, 1), 1},
    {"NoFieldsPgUp", Layout::NoFields, At(5, 5), {Ext(scan::PgUp)}, At(1, 1), 1},
    {"NoFieldsPgDn", Layout::NoFields, At(5, 5), {Ext(scan::PgDn)}, At(1, 1), 1},
    {"NoFieldsTabFromRow25", Layout::NoFields, At(25, 10), {kTab}, At(1, 1), 1},
    {"NoFieldsShiftTabFromRow25", Layout::NoFields, At(25, 10), {kShiftTab}, At(1, 1), 1},
    {"NoFieldsRight", Layout::NoFields, At(5, 5), {Ext(scan::Right)}, At(5, 6), 0},
    {"NoFieldsLeft", Layout::NoFields, At(5, 5), {Ext(scan::Left)}, At(5, 4), 0},
};

class MoveTest : public ScreenKeyboard, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, EndsAtTheExpectedCellWithoutTyping) {
    const MoveCase& c = GetParam();
    start(c.layout, c.from);
    // Rows 3, 10 and 20 hold the four fields; a key that typed or blanked something there would
    // change this string.
    const std::string before = display.rowText(3) + display.rowText(10) + display.rowText(20);
    run(c.keys);
    EXPECT_EQ(cursor(), c.to);
    EXPECT_EQ(display.bells(), c.beeps);
    EXPECT_EQ(display.rowText(3) + display.rowText(10) + display.rowText(20), before);
}

// GoogleTest builds the test name from the returned string, so the names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ScreenNavigation, MoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Every extended code outside the key table beeps and changes nothing.
TEST_F(ScreenKeyboard, UnlistedExtendedCodesBeepOnly) {
    const std::set<int> listed = {scan::ShiftTab, scan::Home, scan::PgUp, scan::Left,
                                  scan::Right,    scan::End,  scan::PgDn, scan::CtrlEnd};
    start(Layout::FourFields, At(3, 12));
    CellBuffer before;
    display.readCells(before);
    int expectedBeeps = 0;
    for (int scanCode = 0; scanCode <= 255; ++scanCode) {
        // F1 to F10 are left out because READKEY returns on them, the listed keys because they
        // move or blank.
        if (listed.count(scanCode) || (scanCode >= scan::F1 && scanCode <= scan::F10)) continue;
        run({Ext(static_cast<std::uint8_t>(scanCode))});
        EXPECT_EQ(display.bells(), ++expectedBeeps) << scanCode;
        EXPECT_EQ(cursor(), At(3, 12)) << scanCode;
    }
    CellBuffer after;
    display.readCells(after);
    EXPECT_EQ(after, before);
    EXPECT_GT(expectedBeeps, 4);  // Up, Down, Ins and Del were among them
}

struct CommandCase {
    Key key;
    std::int16_t keyCode;
};

TEST_F(ScreenKeyboard, CommandKeysReturnAtOnceWithoutMoving) {
    std::vector<CommandCase> cases = {{Ch(code::Enter), keycode::Enter},
                                      {Ch(code::Esc), keycode::Esc}};
    for (int n = 0; n < 10; ++n) {
        // Relies on the scan codes and the key codes of F1 to F10 both being consecutive: n = 2
        // pairs the two codes of F3.
        cases.push_back({Ext(static_cast<std::uint8_t>(scan::F1 + n)),
                         static_cast<std::int16_t>(keycode::F1 + n)});
    }
    start(Layout::FourFields, At(3, 13));
    for (const CommandCase& c : cases) {
        // The z is a bait: READKEY has to return with it still queued, so pendingKeys is 1. It is
        // then taken off by hand, or the next case would start with it.
        push({c.key, Ch('z')});
        EXPECT_EQ(screen.READKEY(), c.keyCode);
        EXPECT_EQ(cursor(), At(3, 13));
        EXPECT_EQ(display.pendingKeys(), 1u) << "the key after the command key is not read";
        display.readKeyCode();
    }
    EXPECT_EQ(display.bells(), 0);
    EXPECT_EQ(displayText(3, 11, 5), "HELLO");
}

struct TypingCase {
    const char* name;
    Layout layout;
    ScreenPosition from;
    std::vector<Key> keys;
    ScreenPosition to;
    int row;              // row whose display text is checked
    std::string rowText;  // its first 40 columns
    int beeps;
};
void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

// Cells 1 to 40 of row 3: the start marker of A in column 10, its text in 11-15 and its end marker
// in 16, then the same for B in 30, 31-32 and 33.
const std::string kRow3 =
    std::string(9, ' ') + "\2HELLO\3" + std::string(13, ' ') + "\2ab\3" + std::string(7, ' ');

// Overwrites in place, so the length stays 40; column counts from 1. withText(kRow3, 11, "Jo")
// turns HELLO into JoLLO.
std::string withText(std::string row, int column, std::string_view text) {
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// A character in the last cell of an area sends the cursor to the next field: from (3,14) "1234"
// fills 14-15 and 31-32, and the cursor ends in C at (10,2). Backspace steps back as Left does and
// blanks the cell it reaches, so from (3,31) it blanks (3,15). Ctrl-End blanks up to the end
// marker and leaves the cursor; with no marker it stops at column 80. The codes 2 and 3 are typed
// like letters, although they are the marker characters.
const std::vector<TypingCase> kTypingCases = {
    {"TypesIntoField",
     Layout::FourFields,
     At(3, 11),
     {Ch('J'), Ch('o')},
     At(3, 13),
     3,
     withText(kRow3, 11, "Jo"),
     0},
    {"LastCellCarriesToNextField",
     Layout::FourFields,
     At(3, 11),
     {Ch('J'), Ch('o'), Ch('n'), Ch('e'), Ch('s')},
     At(3, 31),
     3,
     withText(kRow3, 11, "Jones"),
     0},
    {"CarriesOnThroughFields",
     Layout::FourFields,
     At(3, 14),
     {Ch('1'), Ch('2'), Ch('3'), Ch('4')},
     At(10, 2),
     3,
     withText(withText(kRow3, 14, "12"), 31, "34"),
     0},
    {"BackspaceMidField",
     Layout::FourFields,
     At(3, 13),
     {Ch(code::Backspace)},
     At(3, 12),
     3,
     withText(kRow3, 12, " "),
     0},
    {"BackspaceAtFirstCellBlanksPreviousField",
     Layout::FourFields,
     At(3, 31),
     {Ch(code::Backspace)},
     At(3, 15),
     3,
     withText(kRow3, 15, " "),
     0},
    {"CtrlEndBlanksToEndOfArea",
     Layout::FourFields,
     At(3, 12),
     {Ext(scan::CtrlEnd)},
     At(3, 12),
     3,
     withText(kRow3, 12, "    "),
     0},
    {"CtrlEndFromFirstCell",
     Layout::FourFields,
     At(3, 31),
     {Ext(scan::CtrlEnd)},
     At(3, 31),
     3,
     withText(kRow3, 31, "  "),
     0},
    {"CtrlGRingsAndWritesNothing",
     Layout::FourFields,
     At(3, 12),
     {Ch(code::Bell)},
     At(3, 12),
     3,
     kRow3,
     1},
    {"CtrlJMovesDown", Layout::FourFields, At(3, 12), {Ch(code::LineFeed)}, At(4, 12), 3, kRow3, 0},
    {"CtrlBAndCtrlCAreTyped",
     Layout::FourFields,
     At(3, 12),
     {Ch(2), Ch(3)},
     At(3, 14),
     3,
     withText(kRow3, 12, "\2\3"),
     0},
    {"NoFieldsTypesWhereCursorStands",
     Layout::NoFields,
     At(5, 30),
     {Ch('h'), Ch('i')},
     At(5, 32),
     5,
     withText("Main menu text" + std::string(26, ' '), 30, "hi"),
     0},
    {"NoFieldsCtrlEndStopsAtColumn80",
     Layout::NoFields,
     At(5, 10),
     {Ext(scan::CtrlEnd)},
     At(5, 10),
     5,
     "Main menu" + std::string(31, ' '),
     0},
};

class TypingTest : public ScreenKeyboard, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ChangesTheDisplayButNotTheShadow) {
    const TypingCase& c = GetParam();
    start(c.layout, c.from);
    const CellBuffer shadowBefore = screen.shadow();
    run(c.keys);
    EXPECT_EQ(cursor(), c.to);
    EXPECT_EQ(displayText(c.row, 1, 40), c.rowText);
    EXPECT_EQ(display.bells(), c.beeps);
    EXPECT_EQ(screen.shadow(), shadowBefore);
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            ASSERT_EQ(display.attributeAt(row, column), screen.shadowAttribute(row, column))
                << "typing keeps attributes at " << row << "," << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenTyping, TypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenKeyboard, CtrlEndWithoutEndMarkerWritesOnlyItsRow) {
    draw({Constant(4, 1, 80, std::string(80, 'a')), Constant(5, 1, 80, std::string(80, 'b')),
          Constant(6, 1, 80, std::string(80, 'c')), Constant(25, 1, 80, std::string(80, 'd'))});
    for (const ScreenPosition from : {At(5, 70), At(25, 75), At(5, 80)}) {
        // Restores the row blanked by the case before; Ctrl-End changed the display and not the
        // shadow.
        screen.REFRESHSCREEN();
        screen.SETCURSOR(from.row, from.column);
        run({Ext(scan::CtrlEnd)});
        EXPECT_EQ(cursor(), from);
        for (int row = 1; row <= kScreenRows; ++row) {
            std::string expected(80, ' ');
            if (row >= 4 && row <= 6) expected = std::string(80, static_cast<char>('a' + row - 4));
            if (row == 25) expected = std::string(80, 'd');
            if (row == from.row) {
                // From column 70 on, 81 - 70 = 11 cells are blank; from column 80, just one.
                // Replacing the tail by that many blanks keeps the string 80 long.
                expected.replace(from.column - 1u, std::string::npos, 81u - from.column, ' ');
            }
            EXPECT_EQ(display.rowText(row), expected) << "row " << row;
        }
    }
}

// Typing uses row 25, unlike Left and Right in kMoveCases: a and b take its last two cells, and c
// goes to (1,1).
TEST_F(ScreenKeyboard, TypingPastTheLastCellGoesOnAtTheFirst) {
    start(Layout::NoFields, At(25, 79));
    run({Ch('a'), Ch('b'), Ch('c')});
    EXPECT_EQ(displayText(25, 79, 2), "ab");
    EXPECT_EQ(displayText(1, 1, 1), "c");
    EXPECT_EQ(cursor(), At(1, 2));
}

// A start marker whose field has no end marker anywhere, and fields without input area: the
// search of Left finds no input cell and ends.
TEST_F(ScreenKeyboard, LeftEndsWhereNoInputCellExists) {
    struct Case {
        std::vector<ScreenField> fields;
        ScreenPosition from;
    };
    // A field of length 1 has room for the start marker alone, one of length 2 for the two markers
    // and no cell between. The third case makes the search pass two such fields before it gives up
    // at (1,1) with a beep.
    const std::vector<Case> cases = {
        {{Input(5, 5, 1)}, At(5, 6)},
        {{Input(5, 5, 2)}, At(5, 6)},
        {{Input(5, 5, 2), Input(9, 9, 2)}, At(9, 10)},
    };
    for (const Case& c : cases) {
        draw(c.fields);
        screen.SETCURSOR(c.from.row, c.from.column);
        const int bells = display.bells();
        run({Ext(scan::Left)});
        EXPECT_EQ(cursor(), At(1, 1));
        EXPECT_EQ(display.bells(), bells + 1);
    }
}

// The second field is two markers with nothing between, so Left from (3,31) steps over it to
// (3,12), the last cell of the first field's area 11-12.
TEST_F(ScreenKeyboard, LeftPassesOverFieldWithoutInputArea) {
    draw({Input(3, 10, 4), Input(3, 20, 2), Input(3, 30, 4)});
    screen.SETCURSOR(3, 31);
    run({Ext(scan::Left)});
    EXPECT_EQ(cursor(), At(3, 12));
}

}  // namespace
}  // namespace bsk::test
