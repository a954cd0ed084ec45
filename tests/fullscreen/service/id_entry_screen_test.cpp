/*
 * Drives the ID entry screen with scripted keys against data files of known size, then reads the
 * result from the returned value, the bells, the keys left over and the cells of the in-memory
 * display. The keys have to be queued before the screen runs, because the run takes them from the
 * display until an ID is accepted or ESC leaves. Which IDs are accepted depends on the number of
 * players in the open data file, so a test writes and opens that file first, except the one that
 * checks the failure without it.
 */
#include "fullscreen/service/id_entry_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text_format.h"
#include "fullscreen/screen/keys.h"
#include "support/data_file_builder.h"
#include "support/test_env.h"

namespace bsk {
namespace {

using test::TestEnv;

constexpr const char* kInvalidId = "Invalid ID.  Please correct and try again.";
constexpr const char* kInvalidKey = "Invalid key.  Please try again.";

// An environment whose data file holds the given number of players.
class IdEntryTest : public ::testing::Test {
  protected:
    // Writes players with empty texts and zero counts, since only their number matters here, and
    // opens the file. With count 3 the control record holds 5 as the next record, so the IDs in
    // use are 2 to 4.
    void withPlayers(int count) {
        test::writeDataFile(env.dataPath(),
                            std::vector<test::PlayerData>(static_cast<std::size_t>(count)));
        env.comm.openOrCreate();
    }
    // The five input cells are columns 44 to 48 of row 10; substr counts from 0, hence 43.
    std::string typedCells() const { return env.display.rowText(10).substr(43, 5); }

    TestEnv env;
    IdEntryScreen screen{env.screen, env.clock, env.comm};
};

TEST_F(IdEntryTest, AcceptsOnlyTheIdsOfExistingPlayers) {
    struct Case {
        int players;
        const char* typed;
        bool accepted;
    };
    // IDs are record numbers that start at 2, so 3 players allow 2 to 4 and 20 players allow 2 to
    // 21. With no players even 2 is refused. A leading blank is allowed, and 16#4 is taken as a
    // based number with the value 4, which lies in range.
    const Case cases[] = {
        {3, "2", true},   {3, "4", true},   {3, "5", false},   {3, "1", false},
        {3, "0", false},  {3, "-3", false}, {3, "", false},    {3, "ab", false},
        {3, "3x", false}, {3, " 3", true},  {3, "16#4", true}, {3, "99999", false},
        {20, "12", true}, {20, "21", true}, {20, "22", false}, {0, "2", false},
        {0, "1", false},  {0, "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " players, typed \"" + c.typed + '"');
        // A new environment for each case starts the bells and the waiting keys at zero and gives
        // the case its own data file.
        TestEnv local;
        test::writeDataFile(local.dataPath(),
                            std::vector<test::PlayerData>(static_cast<std::size_t>(c.players)));
        local.comm.openOrCreate();
        IdEntryScreen idScreen(local.screen, local.clock, local.comm);
        local.display.pushText(c.typed);
        local.display.pushCode(code::Enter);
        // Tells the two outcomes apart as well: an accepted ID returns at Enter and leaves this
        // key waiting, while a refused one goes round again and uses it.
        local.display.pushCode(code::Esc);  // leaves after a refusal

        const std::optional<CountedString<5>> result = idScreen.run("updated.");
        // Fills the typed text to the five cells of the field. No case may be longer than five
        // characters, or the unsigned subtraction would wrap.
        std::string cells = std::string(c.typed).append(5 - std::string(c.typed).size(), ' ');
        if (c.accepted) {
            ASSERT_TRUE(result);
            // The ID comes back as the cells were typed, blanks and base included; turning it into
            // a number is left to the caller.
            EXPECT_EQ(result->str(), cells);
            EXPECT_EQ(local.display.bells(), 0);
            EXPECT_EQ(local.display.pendingKeys(), 1u);
        } else {
            EXPECT_EQ(result, std::nullopt);
            EXPECT_EQ(local.display.bells(), 1);
            EXPECT_EQ(local.row(23), kInvalidId);
            // The field shows what was typed again.
            EXPECT_EQ(local.display.rowText(10).substr(43, 5), cells);
        }
    }
}

TEST_F(IdEntryTest, TheScreenAndItsPrompts) {
    struct Case {
        const char* verb;
        std::string shownPrompt;  // columns 1-42
    };
    const Case cases[] = {
        // The period of "displayed." lies under the field's hidden start cell.
        {"displayed.", "Enter the ID of the person to be displayed"},
        {"updated.", "Enter the ID of the person to be updated. "},
    };
    withPlayers(1);
    for (const Case& c : cases) {
        env.display.pushCode(code::Esc);
        EXPECT_EQ(screen.run(c.verb), std::nullopt);
        EXPECT_EQ(env.display.rowText(10).substr(0, 42), c.shownPrompt);
        // Codes 2 and 3 are the field's start and end markers. They stand in columns 43 and 49,
        // just outside the five input cells.
        EXPECT_EQ(env.display.characterAt(10, 43), 2);
        EXPECT_EQ(env.display.characterAt(10, 49), 3);
        EXPECT_EQ(env.row(1), test::headingRow());
        EXPECT_EQ(env.row(2), test::composedRow({{35, "ID Screen"}}));
        EXPECT_EQ(env.row(24), "\x11\xD9=To continue, ESC=RETURN");
        // Column 78 is the last cell with this attribute and column 79 no longer has it, which
        // fixes where the coloured stretch ends.
        EXPECT_EQ(env.display.attributeAt(24, 78), env.screen.attributeFor('R'));
        EXPECT_NE(env.display.attributeAt(24, 79), env.screen.attributeFor('R'));
    }
}

TEST_F(IdEntryTest, FunctionKeysAreRefusedAndAMessageLastsOnePass) {
    withPlayers(2);
    // Relies on the scan codes of F1 to F10 being consecutive.
    for (std::uint8_t scanCode = scan::F1; scanCode <= scan::F10; ++scanCode) {
        env.display.pushExtended(scanCode);
    }
    // With 2 players the valid IDs are 2 and 3, so 7 is refused. Ten function keys and this ID
    // make the 11 bells, and the ID message is the last one shown.
    env.display.pushText("7");
    env.display.pushCode(code::Enter);
    env.display.pushCode(code::Esc);
    EXPECT_EQ(screen.run("displayed."), std::nullopt);
    EXPECT_EQ(env.display.bells(), 11);
    EXPECT_EQ(env.row(23), kInvalidId);
    // Shown on the last pass, already set back in the table for the next.
    EXPECT_EQ(screen.table().entry(7).text, " ");

    // This is F5. ESC draws nothing further, so row 23 still shows the message of the pass that
    // was waiting for it.
    env.display.pushExtended(static_cast<std::uint8_t>(scan::F1 + 4));
    env.display.pushCode(code::Esc);
    screen.run("displayed.");
    EXPECT_EQ(env.row(23), kInvalidKey);
}

TEST_F(IdEntryTest, ACorrectedIdIsAcceptedAndEachCallStartsEmpty) {
    withPlayers(5);
    env.display.pushText("9");
    env.display.pushCode(code::Enter);
    // The 3 lands on the refused 9 that is still in the field: the result is "3    " and not "93
    // ".
    env.display.pushText("3");
    env.display.pushCode(code::Enter);
    // An empty value stands in for a missing result, so a refusal fails the comparison below
    // instead of reading an empty optional.
    const std::string first = screen.run("updated.").value_or(CountedString<5>()).str();
    EXPECT_EQ(first, "3    ");
    EXPECT_EQ(textToWholeNumber(first), 3);

    // The same screen object runs again, so blank cells here prove that the 3 of the previous call
    // was not kept.
    env.display.pushCode(code::Esc);
    screen.run("updated.");
    EXPECT_EQ(typedCells(), "     ");
}

TEST_F(IdEntryTest, AFileThatIsNotOpenEndsOnGetmax) {
    try {
        // withPlayers was not called, so the data file is not open. No key is queued either: the
        // run must stop while fetching the highest record, before it waits for input.
        screen.run("updated.");
        FAIL() << "no FILE ERROR screen";
    } catch (const FileErrorExit& exit) {
        EXPECT_EQ(exit.step, "GETMAX");
        EXPECT_EQ(exit.status, file_status::NotOpen);
    }
}

}  // namespace
}  // namespace bsk
