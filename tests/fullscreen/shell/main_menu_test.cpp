/*
 * Runs the main menu against an in-memory display and a real data file in a temporary directory,
 * with actions that only record their names. A test queues keys, runs the menu and reads the
 * cells, attributes, cursor and bells that are left. Without an ESC the run ends in KeysExhausted,
 * which keeps the last pass on the display; with one it returns after clearing the screen and
 * closing the file. The display, clock and data file live as long as the test, so bells and
 * players add up over several menus within it.
 */
#include "fullscreen/shell/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/screen/memory_display.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/service/bsktcomm.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

// Shown by the menu as "03-14-26" and "09:26:53".
constexpr DateTime kMorning{2026, 3, 14, 9, 26, 53};

// Row and column count from 1 as on the screen, so column 1 is index 0 of the row's text.
std::string textAt(const MemoryDisplay& display, int row, int column, std::size_t length) {
    return display.rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

class MainMenuTest : public ::testing::Test {
  protected:
    // The file is opened here because the menu reads the number of players from it each time it is
    // drawn.
    MainMenuTest() : screen(display), comm(screen, clock, dir.path()) { comm.openOrCreate(); }

    // The actions stand in the order of F1 to F4. They capture the fixture, so the menu must not
    // outlive the test.
    MainMenu menuWithCounters() {
        return MainMenu(
            screen, clock, comm,
            {[this] { calls.push_back("add"); }, [this] { calls.push_back("update"); },
             [this] { calls.push_back("display"); }, [this] { calls.push_back("reports"); }});
    }

    // Runs the menu until the scripted keys run out: the display then shows the last pass.
    void runUntilKeysEnd(MainMenu& menu) { EXPECT_THROW(menu.run(), KeysExhausted); }

    // Takes 1 to 10. The scan codes follow one another, so F3 is scan::F1 + 2.
    void pushFunctionKey(int number) {
        display.pushExtended(static_cast<std::uint8_t>(scan::F1 + number - 1));
    }

    // The order of these members matters: screen is built on display, and comm on screen, clock
    // and dir. They are destroyed in reverse, so comm is gone before the directory is removed.
    test::TempDir dir;
    MemoryDisplay display;
    FixedClock clock{kMorning};
    Screen screen;
    Bsktcomm comm;
    std::vector<std::string> calls;
};

TEST_F(MainMenuTest, EveryTextStandsAtItsPlaceWithItsAttribute) {
    struct Expected {
        int row;
        int column;
        std::string text;
        std::uint8_t attribute;
    };
    // Trailing blanks belong to the expected texts, because each area carries its attribute over
    // its full width. The message line is listed as 75 blanks for that reason: it has its
    // attribute even with no message.
    const std::vector<Expected> expected = {
        {1, 1, "03-14-26  ", 0x17},
        {1, 30, "B A S K E T B A L L ", 0x1F},
        {1, 70, "09:26:53  ", 0x17},
        {2, 34, "MENU Screen ", 0x17},
        {5, 10, "F1  - ADD a person to the file          ", 0x17},
        {6, 10, "F2  - UPDATE a person\"s statistics      ", 0x17},
        {7, 10, "F3  - DISPLAY a person\"s statistics     ", 0x17},
        {8, 10, "F4  - REPORTS menu                      ", 0x17},
        {9, 10, "ESC - RETURN to DOS                     ", 0x17},
        {12, 1, "Press the key associated with the desired function          ", 0x1F},
        {14, 1, "Number of records currently on file is ====>", 0x17},
        {14, 46, "    0", 0x70},
        {22, 1, std::string(75, ' '), 0x9C},
        {23, 20, std::string(MainMenu::kCreditLine1), 0x70},
        {24, 20, std::string(MainMenu::kCreditLine2) + "  ", 0x70},
    };
    MainMenu menu = menuWithCounters();
    runUntilKeysEnd(menu);
    for (const Expected& entry : expected) {
        SCOPED_TRACE("row " + std::to_string(entry.row) + " column " +
                     std::to_string(entry.column));
        EXPECT_EQ(textAt(display, entry.row, entry.column, entry.text.size()), entry.text);
        // Checks the attribute cell by cell, so one wrong cell at the edge of an area is noticed
        // even where the text is blank.
        for (std::size_t i = 0; i < entry.text.size(); ++i) {
            EXPECT_EQ(display.attributeAt(entry.row, entry.column + static_cast<int>(i)),
                      entry.attribute);
        }
    }
    // The cursor rests at the start of the message line, and row 25 is left unused.
    EXPECT_EQ(display.cursor(), (CursorPosition{22, 1}));
    EXPECT_EQ(display.rowText(25), std::string(80, ' '));
}

TEST_F(MainMenuTest, CountIsNextRecordLessTwo) {
    const struct {
        int bumps;
        std::string shown;
    } cases[] = {{0, "    0"}, {1, "    1"}, {12, "   12"}};
    // Counts the players added so far. The data file is shared by the cases, so the third one adds
    // only 11 more to reach 12.
    int done = 0;
    for (const auto& c : cases) {
        // Each call raises the next record number by one. A new file starts at 2, so after 12
        // calls it holds 14 and the menu shows 12.
        for (; done < c.bumps; ++done) comm.BUMPMAX();
        MainMenu menu = menuWithCounters();
        runUntilKeysEnd(menu);
        EXPECT_EQ(textAt(display, 14, 46, 5), c.shown) << "after " << c.bumps << " players";
    }
}

TEST_F(MainMenuTest, RefusedKeysShowTheMessageForOnePassWithABeep) {
    struct Refused {
        const char* name;
        std::vector<std::uint8_t> codes;
    };
    // A function key arrives as two codes, a 0 and then its scan code, while Enter is a single
    // code. Both forms must cost exactly one bell.
    const std::vector<Refused> refused = {
        {"F5", {0, scan::F1 + 4}}, {"F6", {0, scan::F1 + 5}}, {"F9", {0, scan::F1 + 8}},
        {"F10", {0, scan::F10}},   {"Enter", {code::Enter}},
    };
    for (const Refused& key : refused) {
        SCOPED_TRACE(key.name);
        // The display is shared by all the keys, so bells are compared with the count before this
        // one.
        const int bellsBefore = display.bells();
        MainMenu menu = menuWithCounters();
        for (std::uint8_t c : key.codes) display.pushCode(c);
        runUntilKeysEnd(menu);
        EXPECT_EQ(display.bells(), bellsBefore + 1);
        EXPECT_EQ(textAt(display, 22, 1, 33), "Invalid key.  Please try again.  ");

        // The next pass, after a key that is used, shows the message line blank again.
        pushFunctionKey(1);
        // The same menu goes on with F1, which is used and adds no bell, so the total stays one
        // above the starting count.
        runUntilKeysEnd(menu);
        EXPECT_EQ(textAt(display, 22, 1, 75), std::string(75, ' '));
        EXPECT_EQ(display.bells(), bellsBefore + 1);
    }
    // The only names recorded come from the F1 presses above, so no refused key ran an action.
    EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](auto& c) { return c == "add"; }));
}

TEST_F(MainMenuTest, FunctionKeysRunTheirActionsAndTheMenuComesBackFresh) {
    const struct {
        int key;
        const char* action;
    } cases[] = {{1, "add"}, {2, "update"}, {3, "display"}, {4, "reports"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        calls.clear();
        // The action adds a player and moves the clock on; the redrawn menu shows both.
        MainMenuActions actions;
        // Holding c by reference is fine because the menu that owns the action ends within the
        // same turn of the loop.
        auto action = [this, &c] {
            calls.push_back(c.action);
            comm.BUMPMAX();
            clock.set({2027, 12, 1, 23, 5, 7});
        };
        // Only the action under test is set, so the name recorded in calls can come from no other
        // key.
        if (c.key == 1) actions.addPlayer = action;
        if (c.key == 2) actions.updatePlayer = action;
        if (c.key == 3) actions.displayPlayer = action;
        if (c.key == 4) actions.reportsMenu = action;
        MainMenu menu(screen, clock, comm, actions);
        // The action of the previous case left the clock in 2027. Without this reset, the later
        // date and time would not prove that the menu read the clock again after the action.
        clock.set(kMorning);
        pushFunctionKey(c.key);
        runUntilKeysEnd(menu);
        EXPECT_EQ(calls, std::vector<std::string>{c.action});
        // Each case adds one player to the same file and the keys run from 1 to 4 in order, so the
        // count after F3, for example, is 3.
        EXPECT_EQ(std::stoi(textAt(display, 14, 46, 5)), c.key);
        EXPECT_EQ(textAt(display, 1, 1, 10), "12-01-27  ");
        EXPECT_EQ(textAt(display, 1, 70, 10), "23:05:07  ");
        EXPECT_EQ(display.bells(), 0);
    }
}

// ESC as the first key must run no action, sound no bell and still leave all 25 rows blank and the
// file closed.
TEST_F(MainMenuTest, EscEndsWithABlankScreenAndTheFileClosed) {
    MainMenu menu = menuWithCounters();
    display.pushCode(code::Esc);
    menu.run();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(display.bells(), 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(display.rowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_FALSE(comm.file().isOpen());
    EXPECT_EQ(display.pendingKeys(), 0u);
}

TEST_F(MainMenuTest, TheMenuWaitsForEscAfterOtherKeys) {
    MainMenu menu = menuWithCounters();
    pushFunctionKey(2);
    // F7 has no action, so it accounts for the single bell. The menu has to survive both a used
    // and a refused key before ESC ends it.
    pushFunctionKey(7);
    display.pushCode(code::Esc);
    menu.run();
    EXPECT_EQ(calls, std::vector<std::string>{"update"});
    EXPECT_EQ(display.bells(), 1);
    EXPECT_FALSE(comm.file().isOpen());
}

}  // namespace
}  // namespace bsk
