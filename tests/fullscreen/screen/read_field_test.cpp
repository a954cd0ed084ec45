/*
 * Checks READFIELD, which returns the text of an input area as the user left it, and the copying
 * of the display behind it. READKEY changes the display and marks it dirty; the next READFIELD
 * then copies the display's characters into the shadow, and further reads work from that copy
 * until the display is marked again. The last test sends random keys to READKEY to show that it
 * gets through them and leaves the cursor on the screen.
 */
#include <random>
#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace bsk::test {
namespace {

// The player screen's last-name field (3,10), a five-cell number field and a constant.
const std::vector<ScreenField> kForm = {
    Constant(1, 30, 19, "B A S K E T B A L L", 'B'),
    Input(3, 10, 22, "Smith"),
    Input(5, 10, 7, "ABCDEFGH"),
    Input(7, 10, 7, "12"),
};

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

struct ReadCase {
    const char* name;
    ScreenPosition typeAt;  // where typing starts; row 0 for none
    std::vector<Key> keys;
    ScreenPosition field;
    int count;
    std::string text;
};
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// The position must be that of the start marker; one column off, a constant or row 26 gives an
// empty string. Otherwise the result has count characters, at most 80, with blanks after the area:
// count 9 on the area holding 12 gives 12 and 7 blanks, and 200 on ABCDE gives 5 + 75 = 80. The
// area ends at the first end marker: Ctrl-C typed at (5,12) cuts off CDE, so x is followed by
// blanks. Typed markers make a readable field too, and z after the second one is left out.
const std::vector<ReadCase> kReadCases = {
    {"UntouchedFieldFilled", At(0, 0), {}, At(3, 10), 20, "Smith" + blanks(15)},
    {"UntouchedFieldCut", At(0, 0), {}, At(5, 10), 5, "ABCDE"},
    {"TypedFiveLetters",
     At(3, 11),
     {Ch('J'), Ch('o'), Ch('n'), Ch('e'), Ch('s'), Ext(scan::CtrlEnd)},
     At(3, 10),
     20,
     "Jones" + blanks(15)},
    {"OvertypedKeepsTheRest", At(3, 11), {Ch('B')}, At(3, 10), 20, "Bmith" + blanks(15)},
    {"CountLargerThanArea", At(0, 0), {}, At(7, 10), 9, "12" + blanks(7)},
    {"CountSmallerThanArea", At(0, 0), {}, At(5, 10), 3, "ABC"},
    {"CountZero", At(0, 0), {}, At(5, 10), 0, ""},
    {"CountCappedAt80", At(0, 0), {}, At(5, 10), 200, "ABCDE" + blanks(75)},
    {"OneColumnRight", At(0, 0), {}, At(3, 11), 20, ""},
    {"OneColumnLeft", At(0, 0), {}, At(3, 9), 20, ""},
    {"ConstantEntry", At(0, 0), {}, At(1, 30), 5, ""},
    {"OutsideTheScreen", At(0, 0), {}, At(26, 10), 5, ""},
    {"CtrlCEndsTheArea", At(5, 11), {Ch('x'), Ch(3)}, At(5, 10), 5, "x    "},
    {"TypedFieldOutsideFields",
     At(12, 5),
     {Ch(2), Ch('o'), Ch('k'), Ch(3), Ch('z')},
     At(12, 5),
     4,
     "ok  "},
};

class ReadFieldTest : public ScreenFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFieldTest, GivesTheAreaAsItStands) {
    const ReadCase& c = GetParam();
    draw(kForm);
    if (c.typeAt.row != 0) {
        screen.SETCURSOR(c.typeAt.row, c.typeAt.column);
        run(c.keys);
    }
    const ScreenPosition before = cursor();
    EXPECT_EQ(screen.READFIELD(c.field.row, c.field.column, c.count), c.text);
    EXPECT_EQ(cursor(), before);
}

INSTANTIATE_TEST_SUITE_P(ScreenReadField, ReadFieldTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ScreenFixture, SeveralReadsCopyTheDisplayOnce) {
    draw(kForm);
    screen.SETCURSOR(3, 11);
    run({Ch('K')});
    EXPECT_TRUE(screen.displayDirty());
    EXPECT_EQ(screen.READFIELD(3, 10, 5), "Kmith");
    EXPECT_EQ(screen.READFIELD(5, 10, 5), "ABCDE");
    EXPECT_EQ(screen.READFIELD(7, 10, 5), "12   ");
    EXPECT_EQ(display.reads, 1);
    EXPECT_FALSE(screen.displayDirty());

    // Typing after the copy is seen only once the next READKEY has marked the display.
    display.teletype('Q');
    EXPECT_EQ(screen.READFIELD(3, 10, 1), "K");
    screen.SETCURSOR(3, 11);
    run({Ch('L')});
    EXPECT_EQ(screen.READFIELD(3, 10, 1), "L");
    EXPECT_EQ(display.reads, 2);
    // REFRESHSCREEN marks the display as well, so the read after it copies once more.
    screen.REFRESHSCREEN();
    screen.READFIELD(3, 10, 1);
    EXPECT_EQ(display.reads, 3);
}

TEST_F(ScreenFixture, CopiedBackCharactersStayInTheShadow) {
    draw(kForm);
    screen.SETCURSOR(12, 5);
    run({Ch(2), Ch('o'), Ch('k'), Ch(3)});
    // Reading a different field is enough, as the whole display is copied, row 12 included.
    screen.READFIELD(3, 10, 20);
    EXPECT_EQ(screen.shadowRowText(12), "    \2ok\3");
    // The typed markers now make a field that the navigation keys find.
    screen.SETCURSOR(11, 1);
    run({Ch(code::Tab)});
    EXPECT_EQ(cursor(), At(12, 6));
    screen.REFRESHSCREEN();
    EXPECT_EQ(display.rowText(12).substr(0, 8), "    \2ok\3");
}

// Random keys, ordinary and extended, on a screen with fields and on one without: every call
// ends, the shadow and all attributes stay as drawn, and every field search lands on a first
// input cell when there are fields.
TEST(ScreenRandomKeys, EveryKeyEndsAndStaysOnTheScreen) {
    const std::set<std::uint8_t> searches = {scan::ShiftTab, scan::Home, scan::PgUp, scan::End,
                                             scan::PgDn};
    // The first input cells of the three fields in kForm, to be kept in step with it. Ctrl-B and
    // Ctrl-C may be typed along the way, but no READFIELD runs, so they do not reach the shadow.
    const std::set<std::pair<int, int>> firstCells = {{3, 11}, {5, 11}, {7, 11}};
    const std::vector<std::uint8_t> listed = {scan::ShiftTab, scan::Home,    scan::PgUp,
                                              scan::Left,     scan::Right,   scan::End,
                                              scan::PgDn,     scan::CtrlEnd, scan::Up};
    for (const bool withFields : {true, false}) {
        MemoryDisplay display;
        Screen screen(display);
        screen.CLEARSCREEN();
        if (withFields) {
            for (const ScreenField& entry : kForm) screen.SHOWFIELD(entry);
        }
        screen.REFRESHSCREEN();
        const CellBuffer shadow = screen.shadow();
        // Fixed seeds give the same keys in each run, so the key number in a failure can be
        // replayed.
        std::mt19937 random(withFields ? 1234u : 5678u);
        for (int i = 0; i < 4000; ++i) {
            // Out of ten: three for an arbitrary ordinary code, two for an arbitrary extended one,
            // five for a key from listed, which purely random codes would seldom hit.
            const int kind = static_cast<int>(random() % 10);
            bool search = false;
            if (kind < 3) {
                display.pushCode(static_cast<std::uint8_t>(random() % 256));
            } else if (kind < 5) {
                const auto scanCode = static_cast<std::uint8_t>(random() % 256);
                display.pushExtended(scanCode);
                search = searches.count(scanCode) > 0;
            } else {
                const std::uint8_t scanCode = listed[random() % listed.size()];
                display.pushExtended(scanCode);
                search = searches.count(scanCode) > 0;
            }
            // Both outcomes are normal: a command key returns its code, while after another key
            // READKEY wants more and throws. A search without an end would hang here.
            try {
                const std::int16_t keyCode = screen.READKEY();
                ASSERT_GE(keyCode, keycode::F1);
                ASSERT_LE(keyCode, keycode::Esc);
            } catch (const KeysExhausted&) {
            }
            const ScreenPosition at = screen.GETCURSOR();
            ASSERT_GE(at.row, 1);
            ASSERT_LE(at.row, kScreenRows);
            ASSERT_GE(at.column, 1);
            ASSERT_LE(at.column, kScreenColumns);
            // Without fields a search ends at (1,1), so there it is tested just for staying on the
            // screen.
            if (search && withFields) {
                ASSERT_TRUE(firstCells.count({at.row, at.column}))
                    << "key " << i << " left the cursor at " << int{at.row} << ","
                    << int{at.column};
            }
        }
        ASSERT_EQ(screen.shadow(), shadow);
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                ASSERT_EQ(display.attributeAt(row, column), screen.shadowAttribute(row, column));
            }
        }
    }
}

}  // namespace
}  // namespace bsk::test
