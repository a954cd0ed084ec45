/*
 * Checks the player form in both directions: stored records mapped and drawn as screen rows, and
 * scripted typing read back into a record. The output cases write a data file, let MAPRECORD fill
 * the form's table, draw it, and compare rows, attributes or table entries. The input cases draw
 * an empty form, queue keys, let READKEY work through them and then call READPLAYERSCREEN. A form
 * is reset before its first mapping or draw, and a record that cannot be read ends in
 * FileErrorExit with the checked entries still blank.
 */
#include "fullscreen/maintenance/player_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "maintenance_env.h"

namespace bsk::test {
namespace {

// The \xD9 escape ends at '=' because that is no hex digit; a digit or a letter from A to F placed
// right after it would be swallowed into the escape. formRow shows the two leading bytes as "<J".
const std::string kUpdatePrompt = "\x11\xD9=Update,F2=Update another,F10=Update Next,ESC=Return";

// The form of one player, drawn as the Update screen draws it.
void drawPlayer(MaintenanceEnv& env, std::string_view id) {
    env.screen.CLEARSCREEN();
    // The reset has to come before MAPRECORD, since it would blank whatever the mapping had filled
    // in.
    env.form.RESETPLAYERSCREEN();
    env.form.MAPRECORD(id);
    // MAPRECORD leaves the ID entry alone, so it is set here and appears as the caller passed it,
    // leading blanks included.
    env.form.table().setText(player_entry::Id, id);
    env.form.DRAWPLAYERSCREEN("UPDATE Screen", kUpdatePrompt, 3, 11);
}

TEST(PlayerForm, DrawsEveryRowOfAStoredPlayer) {
    MaintenanceEnv env;
    env.openStandardFile();
    drawPlayer(env, "    2");

    const std::string rule(26, '=');
    const std::vector<std::string> expected = {
        "03-07-24                     B A S K E T B A L L                     14:05:09",
        "                                UPDATE Screen",
        "NAME Last[Smith               ] First[Anne                ]          ID      2",
        "Team[Hawks               ]      Games[    4]",
        rule + " Offensive Statistics " + rule,
        "Category          Made  Attempts      Avg/Game      Points      % Made",
        "Free Throws     [    4]   [    5]          1.0           4       0.800",
        "Field Goals     [    4]   [   10]          1.0           8       0.400",
        "3 Pointers      [    2]   [    3]          0.5           6       0.667",
        "Rebounds        [    7]                    1.8",
        "Assists         [   10]                    2.5",
        rule + " Defensive Statistics " + rule,
        "Blocks          [   31]                    7.8",
        "Steals          [    0]                    0.0",
        "Rebounds        [    5]                    1.3",
        rule + " Personal  Statistics " + rule,
        "Fouls           [   -3]                   -0.8",
        "Turnovers       [12345]                 3086.3",
        "Total Rebounds      12                     3.0",
        "Total Points        18                     4.5",
        "                                   Comments",
        "[Quick guard                                                                   ]",
        "",
        "<J=Update,F2=Update another,F10=Update Next,ESC=Return",
        "",
    };
    // Screen rows count from 1 and the vector from 0. The list needs an element for each screen
    // row, blank ones too, or the index would run past its end.
    for (int row = 1; row <= kScreenRows; ++row) {
        EXPECT_EQ(env.formRow(row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
    // CursorPosition counts from 0 while attributeAt counts from 1: {2, 10} is row 3, column 11,
    // the first character after "NAME Last[".
    EXPECT_EQ(env.display.cursor(), (CursorPosition{2, 10}));
    // The ID and the prompt are reverse-video bars of their widths.
    EXPECT_EQ(env.display.attributeAt(3, 78), 0x70);
    // The prompt text is 54 characters long, yet the bar runs on to column 77, so its width does
    // not follow the text.
    EXPECT_EQ(env.display.attributeAt(24, 77), 0x70);
    EXPECT_EQ(env.display.attributeAt(24, 78), 0x17);
}

// One player and the rows expected for it, keyed by screen row from 1; rows left out of the map
// are not checked. The name becomes part of the test's name, so GoogleTest needs it to be unique
// and made of letters, digits or underscores.
struct FormCase {
    const char* name;
    const char* id;
    std::map<int, std::string> rows;
};

class PlayerFormRows : public ::testing::TestWithParam<FormCase> {};

TEST_P(PlayerFormRows, ShowsCountsAndComputedValues) {
    MaintenanceEnv env;
    env.openStandardFile();
    drawPlayer(env, GetParam().id);
    for (const auto& [row, text] : GetParam().rows) {
        EXPECT_EQ(env.formRow(row), text) << "row " << row;
    }
}

// The Comments area is 78 columns wide, two fewer than the 80 characters the record can hold.
const std::string kEmptyComments = "[" + std::string(78, ' ') + "]";

INSTANTIATE_TEST_SUITE_P(
    Players, PlayerFormRows,
    ::testing::Values(
        // Games 0: every average 0.0; 3 made of 2 gives 1.500; no attempts gives 0.000.
        FormCase{"NoGames",
                 "    3",
                 {
                     {3,
                      "NAME Last[Doe                 ] First[Jo                  ]          "
                      "ID      3"},
                     {4, "Team[Owls                ]      Games[    0]"},
                     {7, "Free Throws     [    3]   [    2]          0.0           3       1.500"},
                     {8, "Field Goals     [    5]   [    0]          0.0          10       0.000"},
                     {9, "3 Pointers      [    0]   [    0]          0.0           0       0.000"},
                     {10, "Rebounds        [    2]                    0.0"},
                     {15, "Rebounds        [    1]                    0.0"},
                     {17, "Fouls           [    6]                    0.0"},
                     {19, "Total Rebounds       3                     0.0"},
                     {20, "Total Points        13                     0.0"},
                     {22, kEmptyComments},
                 }},
        // Points and totals beyond 16 bits are shown whole, and so are averages longer than
        // their entries.
        FormCase{"BigCounts",
                 "    4",
                 {
                     {3,
                      "NAME Last[Big                 ] First[                    ]          "
                      "ID      4"},
                     {4, "Team[                    ]      Games[    1]"},
                     {7, "Free Throws     [32767]   [32767]      32767.0       32767       1.000"},
                     {8, "Field Goals     [20000]   [30000]      20000.0       40000       0.667"},
                     {9, "3 Pointers      [30000]   [32767]      30000.0       90000       0.916"},
                     {10, "Rebounds        [30000]                30000.0"},
                     {11, "Assists         [    1]                    1.0"},
                     {15, "Rebounds        [30000]                30000.0"},
                     {19, "Total Rebounds   60000                 60000.0"},
                     {20, "Total Points     162767                162767.0"},
                 }},
        // 47 / 20 is stored just below 2.35 and still shows 2.4; 1 / 16 gives 0.063.
        FormCase{"Rounding",
                 "5    ",
                 {
                     {3,
                      "NAME Last[Round               ] First[                    ]          "
                      "ID  5"},
                     {4, "Team[                    ]      Games[   20]"},
                     {7, "Free Throws     [    1]   [    3]          0.1           1       0.333"},
                     {8, "Field Goals     [    1]   [   16]          0.1           2       0.063"},
                     {9, "3 Pointers      [    0]   [    0]          0.0           0       0.000"},
                     {11, "Assists         [  155]                    7.8"},
                     {14, "Steals          [   47]                    2.4"},
                     {19, "Total Rebounds       0                     0.0"},
                     {20, "Total Points         3                     0.2"},
                 }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Player 4 leaves "162767" and "162767.0" in row 20, both longer than the "18" and "4.5" drawn
// next. With no clearing in between, the draw itself has to blank the rest of each value, or old
// digits would stay beside the new ones.
TEST(PlayerForm, ShorterValuesBlankWhatLongerOnesLeft) {
    MaintenanceEnv env;
    env.openStandardFile();
    drawPlayer(env, "4");
    // Another player mapped onto the same form without clearing the screen.
    env.form.MAPRECORD("2");
    env.form.DRAWPLAYERSCREEN("UPDATE Screen", kUpdatePrompt, 3, 11);
    EXPECT_EQ(env.formRow(20), "Total Points        18                     4.5");
}

TEST(PlayerForm, DamagedLengthBytesShowOnlyTheField) {
    MaintenanceEnv env;
    // Element 0 is record 1, the control record, and element 1 is record 2, so NextRecord is 3 and
    // "2" is the one valid player ID.
    std::vector<RecordBuffer> records = {controlRecord(3), playerRecord(ordinaryPlayer())};
    RecordBuffer& player = records[1];
    player[44] = 200;  // Team: length above its capacity of 20
    for (std::size_t i = 0; i < 20; ++i) player[45 + i] = static_cast<std::uint8_t>('A' + i);
    player[66] = 255;  // Comments: capacity 80
    for (std::size_t i = 0; i < 80; ++i) player[67 + i] = static_cast<std::uint8_t>('a' + i % 26);
    writeRecords(env.dataPath(), records);
    env.comm.openOrCreate();
    drawPlayer(env, "2");

    EXPECT_EQ(env.formRow(4), "Team[ABCDEFGHIJKLMNOPQRST]      Games[    4]");
    // Only the first 78 of the 80 stored characters fit the area on the screen.
    std::string comments;
    for (int i = 0; i < 78; ++i) comments.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(env.formRow(22), "[" + comments + "]");
    // The table keeps text up to the field's capacity, not up to the length byte: 200 becomes 20
    // and 255 becomes 80. For Comments that is two characters more than the row shows.
    EXPECT_EQ(env.form.table().entry(12).text.size(), 20u);
    EXPECT_EQ(env.form.table().entry(65).text.size(), 80u);
}

TEST(PlayerForm, MessageShowsForOnePass) {
    MaintenanceEnv env;
    env.openStandardFile();
    drawPlayer(env, "2");
    env.form.table().setText(player_entry::Message, "Update complete.");
    // This ID differs from the one mapped next, and from the players in the file, so a "7" on the
    // screen can only come from this entry.
    env.form.table().setText(player_entry::Id, "    7");
    env.form.MAPRECORD("3");  // leaves the ID and the message alone
    env.form.DRAWPLAYERSCREEN("UPDATE Screen", kUpdatePrompt, 3, 11);
    EXPECT_EQ(env.formRow(23), "Update complete.");
    EXPECT_EQ(env.display.attributeAt(23, 1), 0x9C);
    EXPECT_EQ(env.formRow(3).substr(69), "ID      7");
    // Drawing puts the message entry back to a single blank, which is why the second draw below
    // leaves row 23 empty without another reset.
    EXPECT_EQ(env.form.table().entry(player_entry::Message).text.view(), " ");
    env.form.DRAWPLAYERSCREEN("UPDATE Screen", kUpdatePrompt, 3, 11);
    EXPECT_EQ(env.formRow(23), "");
}

// Player 4 is used because its long values fill the entries most. Widths are compared as well as
// texts, so whatever mapping or drawing changes in an entry, the reset has to restore both.
TEST(PlayerForm, ResetBlanksEveryWrittenEntry) {
    MaintenanceEnv env;
    env.openStandardFile();
    drawPlayer(env, "4");
    env.form.table().setText(player_entry::Message, "x");
    env.form.RESETPLAYERSCREEN();
    const ScreenTable& initial = PlayerScreen::initialTable();
    ASSERT_EQ(env.form.table().size(), kPlayerScreenEntries);
    for (int entry = 1; entry <= kPlayerScreenEntries; ++entry) {
        const ScreenField& now = env.form.table().entry(entry);
        const ScreenField& first = initial.entry(entry);
        EXPECT_EQ(now.text.view(), first.text.view()) << "entry " << entry;
        EXPECT_EQ(now.width, first.width) << "entry " << entry;
    }
    // Checked on the initial table itself, because the loop above compares two tables and would
    // also pass if both were wrong in the same way.
    EXPECT_EQ(initial.entry(15).text.size(), 74u);
}

// A record the control record counts but the file does not hold, and an ID that is no
// number, end on the FILE ERROR screen; the form keeps nothing of the record buffer.
struct MissingRecordCase {
    const char* name;
    std::size_t partialBytes;  // bytes of record 3 present at the end of the file
    const char* id;
};

class MissingRecord : public ::testing::TestWithParam<MissingRecordCase> {};

// NextRecord 4 promises players 2 and 3, but the file holds just record 2, with or without a
// fragment behind it. GETMAX first leaves real bytes of record 1 in the buffer, so a form filled
// after a failed read would show them instead of blanks.
TEST_P(MissingRecord, EndsOnFileErrorWithoutShowingOldData) {
    MaintenanceEnv env;
    std::vector<std::uint8_t> bytes;
    for (const RecordBuffer& record : {controlRecord(4), playerRecord(ordinaryPlayer())})
        bytes.insert(bytes.end(), record.begin(), record.end());
    // A fragment of 100 bytes cannot be a whole record, as the Comments text alone reaches byte
    // 146. It must be treated like a record that is absent.
    bytes.insert(bytes.end(), GetParam().partialBytes, 'x');
    env.openFile(bytes);
    env.screen.CLEARSCREEN();
    env.form.RESETPLAYERSCREEN();
    env.comm.GETMAX();  // record 1 in the buffer, as before stepping to the next player

    try {
        env.form.MAPRECORD(GetParam().id);
        FAIL() << "MAPRECORD returned";
    } catch (const FileErrorExit& exit) {
        EXPECT_EQ(exit.status, file_status::IllegalBlock);
        EXPECT_EQ(exit.step, "BSKTMAPR");
    }
    EXPECT_EQ(env.row(10), "Illegal Block");
    EXPECT_EQ(env.row(12), "IN: BSKTMAPR");
    // Both entries must still hold the blank from the reset: the error has to leave MAPRECORD
    // before anything is copied into the table.
    EXPECT_EQ(env.form.table().entry(6).text.view(), " ");
    EXPECT_EQ(env.form.table().entry(14).text.view(), " ");
    EXPECT_EQ(env.bytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingRecord,
                         ::testing::Values(MissingRecordCase{"PastTheEnd", 0, "    3"},
                                           MissingRecordCase{"PartialRecord", 100, "3"},
                                           MissingRecordCase{"NotANumber", 0, "ABCDE"},
                                           MissingRecordCase{"Zero", 0, "0"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What a number area stores, typed into the Games area.
struct NumberAreaCase {
    // Exactly five characters fill the area, so nothing of its earlier content is left to mix into
    // the number.
    const char* typed;  // five characters
    std::int16_t stored;
};

class NumberArea : public ::testing::TestWithParam<NumberAreaCase> {};

// Blanks around a number are ignored, blanks inside it are not: "  12 " gives 12 but "1 2  " gives
// 0. A base may precede '#', so "16#FF" is 15 * 16 + 15 = 255 and "2#101" is 5. A value too large
// for 16 bits, such as 99999, gives 0 without a beep.
TEST_P(NumberArea, StoresTheValueOrZero) {
    MaintenanceEnv env;
    env.openStandardFile();
    env.screen.CLEARSCREEN();
    env.form.RESETPLAYERSCREEN();
    env.form.DRAWPLAYERSCREEN("ADD Screen", "", 3, 11);
    // Tab goes from the last name to the first name, then Team, then Games.
    env.tab(3);
    env.type(GetParam().typed);
    env.enter();
    // The keys are only queued until READKEY takes them, so it has to run before the form is read.
    ASSERT_EQ(env.screen.READKEY(), keycode::Enter);
    RecordBuffer stored{};
    // 999 is none of the expected results, so a stored 0 must have been written by
    // READPLAYERSCREEN and not simply left over.
    PlayerRecord(stored).setNumber(NumberField::Games, 999);
    stored = env.form.READPLAYERSCREEN(stored);
    EXPECT_EQ(recordNumber(stored, NumberField::Games), GetParam().stored);
    EXPECT_EQ(env.display.bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Typed, NumberArea,
                         ::testing::Values(NumberAreaCase{"  12 ", 12}, NumberAreaCase{"     ", 0},
                                           NumberAreaCase{"   -7", -7}, NumberAreaCase{"+42  ", 42},
                                           NumberAreaCase{"-9999", -9999},
                                           NumberAreaCase{"16#FF", 255}, NumberAreaCase{"2#101", 5},
                                           NumberAreaCase{"+    ", 0},
                                           NumberAreaCase{"32767", 32767},
                                           NumberAreaCase{"99999", 0}, NumberAreaCase{"12a  ", 0},
                                           NumberAreaCase{"1 2  ", 0}, NumberAreaCase{"- 5  ", 0},
                                           NumberAreaCase{"1.5  ", 0}));

TEST(PlayerForm, ReadsEveryAreaIntoItsField) {
    MaintenanceEnv env;
    env.openStandardFile();
    env.screen.CLEARSCREEN();
    env.form.RESETPLAYERSCREEN();
    env.form.DRAWPLAYERSCREEN("ADD Screen", "", 3, 11);
    // 15 + 61 + 2 characters fill the 78-column area exactly, with blanks in front and inside that
    // must survive.
    const std::string comments = "  Left-handed, " + std::string(61, 'z') + " !";  // 78
    ASSERT_EQ(comments.size(), 78u);
    // Names, team, then the fifteen numbers 1 to 14 (Games first) in reading order.
    env.type("Ann");
    env.tab();
    env.type("  Lee");
    env.tab();
    env.type("a b");
    env.tab();
    // Each value is typed at the left of its area and differs from the others, so two swapped
    // fields would show up. The last Tab moves on to Comments.
    for (int value = 1; value <= 14; ++value) {
        env.type(std::to_string(value));
        env.tab();
    }
    env.type(comments);
    env.enter();
    ASSERT_EQ(env.screen.READKEY(), keycode::Enter);
    const RecordBuffer buffer = env.form.READPLAYERSCREEN(RecordBuffer{});

    // Text is stored as wide as its area: typed characters are padded with blanks to 20, and
    // leading blanks are kept, as in "  Lee".
    EXPECT_EQ(textOf(buffer, TextField::LastName), "Ann" + std::string(17, ' '));
    EXPECT_EQ(textOf(buffer, TextField::FirstName), "  Lee" + std::string(15, ' '));
    EXPECT_EQ(textOf(buffer, TextField::Team), "a b" + std::string(17, ' '));
    EXPECT_EQ(textOf(buffer, TextField::Comments), comments);
    // The order must match the Tab order of the areas, since element i is compared with the value
    // i + 1. Three text areas come first, hence "area" i + 4 in the failure text.
    const NumberField order[] = {
        NumberField::Games,         NumberField::FTMade,      NumberField::FTAttempts,
        NumberField::FGMade,        NumberField::FGAttempts,  NumberField::ThreeMade,
        NumberField::ThreeAttempts, NumberField::OffRebounds, NumberField::Assists,
        NumberField::Blocks,        NumberField::Steals,      NumberField::DefRebounds,
        NumberField::Fouls,         NumberField::Turnovers,
    };
    for (int i = 0; i < 14; ++i) EXPECT_EQ(numberOf(buffer, order[i]), i + 1) << "area " << i + 4;
}

}  // namespace
}  // namespace bsk::test
