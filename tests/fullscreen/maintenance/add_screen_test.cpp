/*
 * Checks the Add screen by queueing keys, running it, and reading the data file, the form and the
 * bell count. A script ending in ESC makes run() return with a blank display; one without ESC runs
 * out of keys and leaves the last form to be read. Much depends on whether the form is pending:
 * Enter writes a fresh form even when blank, but after a write it needs something other than
 * blanks typed first. A write uses the next ID, kept in the control record (record 1), and raises
 * it by one.
 */
#include "fullscreen/maintenance/add_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "maintenance_env.h"

namespace bsk::test {
namespace {

// Adds the screen under test to the shared environment. The screen, comm and form it is given are
// members of the base, so they are built before it and destroyed after it.
struct AddEnv : MaintenanceEnv {
    AddScreen add{screen, comm, form};

    // Runs the screen until the script's keys run out, leaving the last pass on the display.
    void runToLastPass() { EXPECT_THROW(add.run(), KeysExhausted); }
};

// Text fields are stored padded to their full width, so expected values are built with this: a
// last name of 5 letters takes 15 blanks to make 20.
std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

// One record of a large file, read without reading the rest.
RecordBuffer recordAt(const std::filesystem::path& path, int number) {
    std::ifstream in(path, std::ios::binary);
    // Records count from 1, so record 2 starts one record size into the file. The cast comes
    // before the multiplication so that the product is computed in the wide offset type.
    in.seekg(static_cast<std::streamoff>(number - 1) * kRecordSize);
    RecordBuffer record{};
    in.read(reinterpret_cast<char*>(record.data()), kRecordSize);
    // A failed or short read is reported with the record number. The record is still returned,
    // with zeros where nothing was read.
    EXPECT_TRUE(in) << "record " << number;
    return record;
}

TEST(AddScreen, FirstPlayerBecomesRecordTwo) {
    AddEnv env;
    env.openNewFile();
    // 13 + 60 + 5 characters fill the area. The leading, inner and trailing blanks are there to
    // show that they are stored as typed.
    const std::string comments = " Tall  center" + blanks(60) + "end  ";  // 78 characters
    ASSERT_EQ(comments.size(), 78u);
    env.type("Jones");
    env.tab();
    env.type(" Bo");
    env.tab();
    env.type("Suns");
    env.tab();
    // One entry for each number area, in the order Tab visits them. The blanks around 12 are
    // ignored, 8#20 is 20 in base 8 and stored as 16, and the empty area and x both store 0.
    const char* numbers[] = {" 12 ", "5", "7", "-3", "8#20", "",  "x",
                             "1",    "2", "3", "4",  "5",    "6", "7"};
    for (const char* number : numbers) {
        env.type(number);
        env.tab();
    }
    env.type(comments);
    env.enter();
    env.esc();
    env.add.run();

    const std::vector<std::uint8_t> bytes = env.bytes();
    // Two records of 176 bytes: the control record, which now gives 3 as the next ID, and the one
    // player.
    ASSERT_EQ(bytes.size(), 352u);
    const std::vector<RecordBuffer> records = readRecords(env.dataPath());
    EXPECT_EQ(records[0], controlRecord(3));
    const RecordBuffer& player = records[1];
    EXPECT_EQ(textOf(player, TextField::LastName), "Jones" + blanks(15));
    EXPECT_EQ(textOf(player, TextField::FirstName), " Bo" + blanks(17));
    EXPECT_EQ(textOf(player, TextField::Team), "Suns" + blanks(16));
    EXPECT_EQ(textOf(player, TextField::Comments), comments);
    // These bytes hold 20 and 78, the full widths of the last name and comments. For Jones it is
    // 20 and not 5, so the padding counts as part of the text.
    EXPECT_EQ(player[0], 20);
    EXPECT_EQ(player[66], 78);
    const std::pair<NumberField, std::int16_t> expected[] = {
        {NumberField::Games, 12},        {NumberField::FTMade, 5},
        {NumberField::FTAttempts, 7},    {NumberField::FGMade, -3},
        {NumberField::FGAttempts, 16},   {NumberField::ThreeMade, 0},
        {NumberField::ThreeAttempts, 0}, {NumberField::OffRebounds, 1},
        {NumberField::Assists, 2},       {NumberField::Blocks, 3},
        {NumberField::Steals, 4},        {NumberField::DefRebounds, 5},
        {NumberField::Fouls, 6},         {NumberField::Turnovers, 7},
    };
    for (const auto& [field, value] : expected) {
        EXPECT_EQ(numberOf(player, field), value) << "offset " << static_cast<int>(field);
    }
    // Leaving with ESC clears the display, so no row may keep a trace of the form.
    for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(env.row(row), "") << "row " << row;
    EXPECT_EQ(env.display.bells(), 0);
}

TEST(AddScreen, FormComesBackEmptyAfterEnter) {
    AddEnv env;
    env.openNewFile();
    env.type("Jones");
    env.enter();
    // With no ESC queued, the screen draws its form again after the write and then finds no key,
    // so the checks below see that form.
    env.runToLastPass();
    EXPECT_EQ(env.formRow(2), "                                ADD Screen");
    // The ID is still 2, that of the player just written, although the areas are blank again.
    EXPECT_EQ(env.formRow(3),
              "NAME Last[" + blanks(20) + "] First[" + blanks(20) + "]          ID      2");
    EXPECT_EQ(env.formRow(7), "Free Throws     [     ]   [     ]");
    EXPECT_EQ(env.formRow(19), "Total Rebounds");
    EXPECT_EQ(env.formRow(20), "Total Points");
    EXPECT_EQ(env.formRow(23), "ADD complete.");
    // Here < and J stand for bytes 0x11 and 0xD9, which formRow replaces.
    EXPECT_EQ(env.formRow(24), "<J=Add,F1=Add another,ESC=Return");
    // Counted from 0, so this is row 3, column 11: the first character of the last name, just
    // after its bracket.
    EXPECT_EQ(env.display.cursor(), (CursorPosition{2, 10}));
    EXPECT_EQ(readRecords(env.dataPath()).size(), 2u);
}

// The keys of one script and what the file holds afterwards.
struct AddScript {
    const char* name;
    // Without an ESC at the end, run() would throw KeysExhausted and fail the test.
    std::function<void(AddEnv&)> keys;  // ends by leaving the screen
    // Includes the control record, so a script that adds no player expects 1.
    std::size_t records;
    int bells;
    std::vector<std::string> lastNames;  // of records 2 on, the first character
};

class AddStates : public ::testing::TestWithParam<AddScript> {};

TEST_P(AddStates, WriteOnlyPendingForms) {
    AddEnv env;
    env.openNewFile();
    GetParam().keys(env);
    env.add.run();
    const std::vector<RecordBuffer> records = readRecords(env.dataPath());
    ASSERT_EQ(records.size(), GetParam().records);
    // The control record points one past the last record: with 3 records it must hold 4.
    EXPECT_EQ(records[0], controlRecord(static_cast<std::int16_t>(records.size() + 1)));
    for (std::size_t i = 0; i < GetParam().lastNames.size(); ++i) {
        // The + 1 skips the control record, so index 0 is the player with ID 2.
        EXPECT_EQ(textOf(records[i + 1], TextField::LastName),
                  GetParam().lastNames[i] + blanks(20 - GetParam().lastNames[i].size()));
    }
    EXPECT_EQ(env.display.bells(), GetParam().bells);
}

// Each script runs as a test of its own under its name member, so the names must be unique and
// made of characters that gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Scripts, AddStates,
                         ::testing::Values(AddScript{"EnterTwiceWritesOnce",
                                                     [](AddEnv& e) {
                                                         // The second Enter meets a form that is already
                                                         // written and untouched, so it adds no second A and
                                                         // sounds no bell.
                                                         e.type("A");
                                                         e.enter();
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     2,
                                                     0,
                                                     {"A"}},
                                           AddScript{"TypedAfterAWriteIsTheNextPlayer",
                                                     [](AddEnv& e) {
                                                         // No F1 is needed before B: typing on the form that
                                                         // came back blank makes it pending again. The extra
                                                         // Enter afterwards writes nothing.
                                                         e.type("A");
                                                         e.enter();
                                                         e.type("B");
                                                         e.enter();
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     3,
                                                     0,
                                                     {"A", "B"}},
                                           AddScript{"OnlyACommentTypedAfterAWrite",
                                                     [](AddEnv& e) {
                                                         e.type("A");
                                                         e.enter();
                                                         // Three name and team areas and 14 number areas come
                                                         // before Comments, hence 17 tabs. Text there alone
                                                         // is enough for a new player, whose last name is
                                                         // then blank.
                                                         e.tab(17);  // Comments
                                                         e.type("x");
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     3,
                                                     0,
                                                     {"A", ""}},
                                           AddScript{"BlanksTypedAfterAWriteWriteNothing",
                                                     [](AddEnv& e) {
                                                         // Blanks typed over blanks do not make the form
                                                         // pending, neither in the last name nor, three tabs
                                                         // on, in Games. If they did, the second Enter would
                                                         // add an empty player.
                                                         e.type("A");
                                                         e.enter();
                                                         e.type("   ");
                                                         e.tab(3);
                                                         e.type(" ");
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     2,
                                                     0,
                                                     {"A"}},
                                           AddScript{"EscWritesNothing",
                                                     [](AddEnv& e) {
                                                         // ESC drops what was typed, which leaves the control
                                                         // record alone in the file.
                                                         e.type("A");
                                                         e.esc();
                                                     },
                                                     1,
                                                     0,
                                                     {}},
                                           AddScript{"F1DropsTheForm",
                                                     [](AddEnv& e) {
                                                         // F1 before Enter starts a new form without writing
                                                         // the old one, so A is lost.
                                                         e.type("A");
                                                         e.function(1);
                                                         e.esc();
                                                     },
                                                     1,
                                                     0,
                                                     {}},
                                           AddScript{"F1StartsAnotherPlayer",
                                                     [](AddEnv& e) {
                                                         // A is already written when F1 is pressed, so F1
                                                         // loses nothing here and the file ends up as if B
                                                         // had been typed directly.
                                                         e.type("A");
                                                         e.enter();
                                                         e.function(1);
                                                         e.type("B");
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     3,
                                                     0,
                                                     {"A", "B"}},
                                           AddScript{"InvalidKeysKeepThePendingForm",
                                                     [](AddEnv& e) {
                                                         // F2 to F10 are nine refused keys with one bell
                                                         // each. A refusal blanks the typed A but leaves the
                                                         // form pending, so the final Enter writes one player
                                                         // with an empty last name.
                                                         for (int key = 2; key <= 10; ++key) {
                                                             e.type("A");
                                                             e.function(key);
                                                         }
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     2,
                                                     9,
                                                     {""}},
                                           AddScript{"InvalidKeyAfterWriteKeepsItWritten",
                                                     [](AddEnv& e) {
                                                         // A refused key must not make a written form pending
                                                         // again, or the second Enter would add an empty
                                                         // player.
                                                         e.type("A");
                                                         e.enter();
                                                         e.function(2);
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     2,
                                                     1,
                                                     {"A"}},
                                           AddScript{"TypedAfterAnInvalidKeyAfterAWrite",
                                                     [](AddEnv& e) {
                                                         // After the refused key, typing still makes the form
                                                         // pending as it does right after a write, so B
                                                         // becomes record 3.
                                                         e.type("A");
                                                         e.enter();
                                                         e.function(2);
                                                         e.type("B");
                                                         e.enter();
                                                         e.esc();
                                                     },
                                                     3,
                                                     1,
                                                     {"A", "B"}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A second player typed on the form that came back blank is written as F1 and Enter would
// write it: at the next ID, which the form then shows, with "ADD complete.".
TEST(AddScreen, PlayerTypedAfterAWriteGetsTheNextId) {
    AddEnv env;
    env.openNewFile();
    env.type("First");
    env.enter();
    env.type("Second");
    env.tab(3);
    // Five characters fill the Games area, and the blanks before the 7 are ignored when it is
    // stored.
    env.type("    7");
    env.enter();
    env.runToLastPass();
    EXPECT_EQ(env.formRow(3),
              "NAME Last[" + blanks(20) + "] First[" + blanks(20) + "]          ID      3");
    EXPECT_EQ(env.formRow(23), "ADD complete.");
    EXPECT_EQ(env.display.bells(), 0);
    const std::vector<RecordBuffer> records = readRecords(env.dataPath());
    ASSERT_EQ(records.size(), 3u);
    // IDs 2 and 3 are now taken, so 4 is next.
    EXPECT_EQ(records[0], controlRecord(4));
    EXPECT_EQ(textOf(records[2], TextField::LastName), "Second" + blanks(14));
    EXPECT_EQ(numberOf(records[2], NumberField::Games), 7);
}

// A number area that is not a whole number from -32767 to 32767 is stored as 0 on the Add
// screen, whatever the player written before it held there.
TEST(AddScreen, NumberAreasThatAreNoWholeNumberStoreZero) {
    // Each text is exactly five characters long, which fills the area and moves the cursor to the
    // next one without a Tab. Blanks around a number are accepted but not inside it: -5 with
    // blanks on both sides stores -5, while 4 and 5 with blanks between them store 0. 32768 is one
    // past the upper limit.
    const struct {
        const char* typed;  // the area's five characters
        std::int16_t stored;
    } cases[] = {
        {"4   5", 0}, {"1 2  ", 0},  {"abc  ", 0}, {"40000", 0},
        {"32768", 0}, {"  -5 ", -5}, {"     ", 0}, {" 12  ", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        // Each case gets its own environment and new file, so its two players are always records 2
        // and 3.
        AddEnv env;
        env.openNewFile();
        env.type("Before");
        env.tab(3);
        // 9 and 8 would turn up in the second player if an unreadable area kept the earlier number
        // instead of storing 0.
        env.type("    9");  // Games, on to FTMade
        env.type("    8");
        env.enter();
        env.function(1);
        env.type("After");
        env.tab(3);
        env.type(c.typed);  // Games, on to FTMade
        // The same text goes into a second area, so the rule is checked for FTMade as well as
        // Games.
        env.type(c.typed);
        env.enter();
        env.esc();
        env.add.run();
        const std::vector<RecordBuffer> records = readRecords(env.dataPath());
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(numberOf(records[1], NumberField::Games), 9);
        EXPECT_EQ(numberOf(records[2], NumberField::Games), c.stored);
        EXPECT_EQ(numberOf(records[2], NumberField::FTMade), c.stored);
        EXPECT_EQ(textOf(records[2], TextField::LastName), "After" + blanks(15));
    }
}

TEST(AddScreen, InvalidKeyShowsMessageAndBlanksTheForm) {
    AddEnv env;
    env.openNewFile();
    env.type("Jones");
    env.function(7);
    env.runToLastPass();
    EXPECT_EQ(env.formRow(23), "Invalid key.  Please try again.");
    // 10 + 20 + 1 = 31 characters cover the label and the whole last name area, which must be
    // blank although Jones was typed.
    EXPECT_EQ(env.formRow(3).substr(0, 31), "NAME Last[" + blanks(20) + "]");
    EXPECT_EQ(env.display.bells(), 1);
}

TEST(AddScreen, F1ShowsTheNextId) {
    AddEnv env;
    env.openNewFile();
    // Enter on the untouched first form uses up ID 2, so F1 moves on to 3. F1 also clears the
    // message left by the write.
    env.enter();
    env.function(1);
    env.runToLastPass();
    EXPECT_EQ(env.formRow(3).substr(69), "ID      3");
    EXPECT_EQ(env.formRow(23), "");
}

TEST(AddScreen, RefusesToAddWhenNextRecordReachesTheLimit) {
    AddEnv env;
    // A lone control record that names 32766 as the next ID brings the limit one write away
    // without building a full file first.
    RecordBuffer control = controlRecord(32766);
    writeRecords(env.dataPath(), {control});
    env.comm.openOrCreate();
    env.type("Last");
    env.enter();  // written at 32766
    env.function(1);
    env.type("Refused");
    env.enter();
    env.runToLastPass();

    EXPECT_EQ(env.formRow(23), "File full.  No more players can be added.");
    // 32767 is shown but cannot be used. Adding is refused once the next ID is 32767, so 32766 is
    // the highest ID a player can get.
    EXPECT_EQ(env.formRow(3).substr(69), "ID  32767");
    EXPECT_EQ(env.display.bells(), 1);
    // Writing at 32766 stretches the file to 32766 * 176 = 5766816 bytes, and the refused player
    // adds nothing. The test stops here on another size because the reads below rely on it.
    ASSERT_EQ(std::filesystem::file_size(env.dataPath()), 32766u * kRecordSize);
    // The two records of interest are read singly instead of loading the whole file. The refused
    // Add must leave the control record at 32767.
    EXPECT_EQ(recordAt(env.dataPath(), 1), controlRecord(32767));
    EXPECT_EQ(textOf(recordAt(env.dataPath(), 32766), TextField::LastName), "Last" + blanks(16));
}

TEST(AddScreen, FullFileIsLeftUntouched) {
    AddEnv env;
    const RecordBuffer control = controlRecord(32767);
    const std::vector<std::uint8_t> before(control.begin(), control.end());
    env.openFile(before);
    env.type("A");
    env.enter();
    env.enter();
    env.esc();
    env.add.run();
    EXPECT_EQ(env.bytes(), before);
    // Both Enters are refused with a bell. A refusal leaves the form pending, whereas a second
    // Enter after a write is silent.
    EXPECT_EQ(env.display.bells(), 2);
}

}  // namespace
}  // namespace bsk::test
