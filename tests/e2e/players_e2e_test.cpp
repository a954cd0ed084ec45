// The built program in a real terminal: players added by typing into the Add form, the bytes
// they leave in the data file, the Display and ID screens, an update and its recomputed values.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

constexpr int kRecordBytes = 176;
constexpr const char* kInvalidKey = "Invalid key.  Please try again.";
constexpr const char* kInvalidId = "Invalid ID.  Please correct and try again.";
constexpr const char* kAddPrompt = "◄┘=Add,F1=Add another,ESC=Return";
constexpr const char* kUpdatePrompt = "◄┘=Update,F2=Update another,F10=Update Next,ESC=Return";
constexpr const char* kDisplayPrompt = "F3=Display another,F10=Display Next,ESC=Return";

std::string rowAt(const std::vector<std::string>& rows, int row) {
    return static_cast<std::size_t>(row) <= rows.size() ? rows[static_cast<std::size_t>(row - 1)]
                                                        : std::string();
}

struct Placed {
    int row;
    int column;
    std::string text;  // UTF-8
};

// The pane rows (1 to 24) that the placed texts make, without trailing blanks as capture-pane
// gives them. Markers and blank cells are blanks.
std::vector<std::string> paneRows(const std::vector<Placed>& placed) {
    std::vector<std::vector<std::string>> cells(24, std::vector<std::string>(80, " "));
    for (const Placed& piece : placed) {
        std::size_t cell = static_cast<std::size_t>(piece.column - 1);
        for (std::size_t i = 0; i < piece.text.size(); ++cell) {
            const auto lead = static_cast<unsigned char>(piece.text[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            cells.at(static_cast<std::size_t>(piece.row - 1)).at(cell) =
                piece.text.substr(i, length);
            i += length;
        }
    }
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::string text;
        for (const std::string& cell : row) text += cell;
        rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return rows;
}

std::string sectionRule(std::string_view name) {
    std::string rule;
    for (int i = 0; i < 26; ++i) rule += "═";
    rule += name;
    for (int i = 0; i < 26; ++i) rule += "═";
    return rule;
}

// What every pass of the player statistics form shows besides the values (the time is
// checked apart).
std::vector<Placed> formFrame(const std::string& title, const std::string& prompt) {
    return {
        {1, 1, "03-14-26"},
        {1, 30, "B A S K E T B A L L"},
        {2, 33, title},
        {3, 1, "NAME Last"},
        {3, 33, "First"},
        {3, 70, "ID "},
        {4, 1, "Team"},
        {4, 33, "Games"},
        {5, 1, sectionRule(" Offensive Statistics ")},
        {6, 1, "Category          Made  Attempts      Avg/Game      Points      % Made"},
        {7, 1, "Free Throws"},
        {8, 1, "Field Goals"},
        {9, 1, "3 Pointers"},
        {10, 1, "Rebounds"},
        {11, 1, "Assists"},
        {12, 1, sectionRule(" Defensive Statistics ")},
        {13, 1, "Blocks"},
        {14, 1, "Steals"},
        {15, 1, "Rebounds"},
        {16, 1, sectionRule(" Personal  Statistics ")},
        {17, 1, "Fouls"},
        {18, 1, "Turnovers"},
        {19, 1, "Total Rebounds"},
        {20, 1, "Total Points"},
        {21, 36, "Comments"},
        {24, 1, prompt},
    };
}

std::vector<std::string> formRows(const std::string& title, const std::string& prompt,
                                  const std::vector<Placed>& values) {
    std::vector<Placed> placed = formFrame(title, prompt);
    placed.insert(placed.end(), values.begin(), values.end());
    return paneRows(placed);
}

// A pane row as compared: row 1 without its time, which goes on from the fixed start time
// while a test runs, and which is checked apart to be a time of day.
std::string comparable(const std::vector<std::string>& rows, int row) {
    const std::string text = rowAt(rows, row);
    if (row != 1) return text;
    const std::string head = text.substr(0, 69);
    return head.substr(0, head.find_last_not_of(' ') + 1);
}

bool isTimeOfDay(const std::string& text) {
    static const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
    return std::regex_match(text, time);
}

// Rows 1 to 24 of the pane against the expected ones, each named on failure. Waits for them
// first, so that a screen still being written is not compared half-drawn.
void expectRows(const TmuxSession& session, const std::vector<std::string>& expected) {
    const auto matches = [&expected](const std::vector<std::string>& rows) {
        for (int row = 1; row <= 24; ++row) {
            if (comparable(rows, row) != comparable(expected, row)) return false;
        }
        return isTimeOfDay(textFrom(rowAt(rows, 1), 70, 8));
    };
    if (session.waitFor(matches)) return;
    const std::vector<std::string> rows = session.lines();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(comparable(rows, row), comparable(expected, row)) << "row " << row;
    }
    EXPECT_TRUE(isTimeOfDay(textFrom(rowAt(rows, 1), 70, 8))) << rowAt(rows, 1);
    ADD_FAILURE() << session.screen();
}

// The first player, as stored: texts as long as their input areas, blanks included.
const std::string kLastName = "VAN DER SLOOT-MBEKIS";  // 20 characters: typing carries on
const std::string kFirstName = std::string("Jo Ann") + std::string(14, ' ');
const std::string kTeam = std::string("Riverside Hawks") + std::string(5, ' ');
const std::string kCommentTyped = "Left-handed guard, strong at the line";
const std::string kComments = kCommentTyped + std::string(78 - kCommentTyped.size(), ' ');

test::PlayerData firstPlayer() {
    test::PlayerData player;
    player.lastName = kLastName;
    player.firstName = kFirstName;
    player.team = kTeam;
    player.comments = kComments;
    player.games = 4;
    player.ftMade = 5;
    player.ftAttempts = 8;
    player.fgMade = 10;
    player.fgAttempts = 24;
    player.threeMade = 2;
    player.threeAttempts = 3;
    player.offRebounds = 7;
    player.assists = 10;
    player.blocks = 1;
    player.steals = 3;
    player.defRebounds = 5;
    player.fouls = 9;
    player.turnovers = 6;
    return player;
}

const std::string kSecondLast = std::string("ORTIZ") + std::string(15, ' ');
const std::string kSecondFirst = std::string("Luz") + std::string(17, ' ');

test::PlayerData secondPlayer() {
    test::PlayerData player;
    player.lastName = kSecondLast;
    player.firstName = kSecondFirst;
    player.team = kTeam;
    player.comments = std::string(78, ' ');
    player.ftMade = 3;  // Games 0 and no attempts: every derived value is 0
    return player;
}

// One statistics row of the form: the count (or total) at column 18, then attempts, the
// per-game value, points and the made ratio; an empty text is an entry the row lacks.
struct StatLine {
    int row;
    std::string count, attempts, perGame, points, ratio;
};

std::vector<Placed> formValues(const std::string& last, const std::string& first,
                               const std::string& id, const std::string& games,
                               const std::vector<StatLine>& lines, const std::string& comments) {
    std::vector<Placed> values = {{3, 11, last}, {3, 39, first}, {3, 74, id},
                                  {4, 6, kTeam}, {4, 39, games}, {22, 2, comments}};
    for (const StatLine& line : lines) {
        const std::pair<int, const std::string&> cells[] = {{18, line.count},
                                                            {28, line.attempts},
                                                            {40, line.perGame},
                                                            {54, line.points},
                                                            {64, line.ratio}};
        for (const auto& [column, text] : cells) {
            if (!text.empty()) values.push_back({line.row, column, text});
        }
    }
    return values;
}

// The first player's statistics worked out by hand from Games 4: per-game values round
// halves away from zero (5 / 4 = 1.25 shows 1.3), ratios show 3 decimals.
std::vector<StatLine> firstPlayerLines() {
    return {
        {7, "    5", "    8", "    1.3", "    5", "  0.625"},  // Free Throws
        {8, "   10", "   24", "    2.5", "   20", "  0.417"},  // Field Goals
        {9, "    2", "    3", "    0.5", "    6", "  0.667"},  // 3 Pointers
        {10, "    7", "", "    1.8", "", ""},                  // Rebounds
        {11, "   10", "", "    2.5", "", ""},                  // Assists
        {13, "    1", "", "    0.3", "", ""},                  // Blocks
        {14, "    3", "", "    0.8", "", ""},                  // Steals
        {15, "    5", "", "    1.3", "", ""},                  // Rebounds
        {17, "    9", "", "    2.3", "", ""},                  // Fouls
        {18, "    6", "", "    1.5", "", ""},                  // Turnovers
        {19, "   12", "", "    3.0", "", ""},                  // Total Rebounds 7 + 5
        {20, "   31", "", "    7.8", "", ""},                  // Total Points 20 + 6 + 5
    };
}

std::vector<Placed> firstPlayerValues(const std::string& id,
                                      const std::vector<StatLine>& lines = firstPlayerLines()) {
    return formValues(kLastName, kFirstName, id, "    4", lines, kComments);
}

// The second player: Games 0, so every per-game value is 0.0; no attempts, so every ratio is
// 0.000.
std::vector<Placed> secondPlayerValues(const std::string& id) {
    std::vector<StatLine> lines = {
        {7, "    3", "    0", "    0.0", "    3", "  0.000"},
        {8, "    0", "    0", "    0.0", "    0", "  0.000"},
        {9, "    0", "    0", "    0.0", "    0", "  0.000"},
    };
    for (int row : {10, 11, 13, 14, 15, 17, 18, 19})
        lines.push_back({row, "    0", "", "    0.0", "", ""});
    lines.push_back({20, "    3", "", "    0.0", "", ""});
    return formValues(kSecondLast, kSecondFirst, id, "    0", lines, std::string(78, ' '));
}

std::int16_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// A counted string in the file: its length byte, then that many characters.
std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const std::size_t length = bytes.at(offset);
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + length));
}

// Checks one player record of the file field by field at the offsets of the record layout.
void expectPlayerRecord(const std::vector<std::uint8_t>& bytes, int recordNumber,
                        const test::PlayerData& player) {
    SCOPED_TRACE("record " + std::to_string(recordNumber));
    const std::size_t base = static_cast<std::size_t>(recordNumber - 1) * kRecordBytes;
    ASSERT_GE(bytes.size(), base + kRecordBytes);
    const struct {
        std::size_t offset;
        const std::string& text;
    } texts[] = {
        {0, player.lastName}, {22, player.firstName}, {44, player.team}, {66, player.comments}};
    for (const auto& field : texts) {
        EXPECT_EQ(textAt(bytes, base + field.offset), field.text) << "offset " << field.offset;
    }
    const struct {
        std::size_t offset;
        std::int16_t value;
    } numbers[] = {
        {148, player.games},      {150, player.ftAttempts},  {152, player.ftMade},
        {154, player.fgAttempts}, {156, player.fgMade},      {158, player.threeAttempts},
        {160, player.threeMade},  {162, player.offRebounds}, {164, player.assists},
        {166, player.blocks},     {168, player.steals},      {170, player.defRebounds},
        {172, player.fouls},      {174, player.turnovers},
    };
    for (const auto& field : numbers) {
        EXPECT_EQ(wordAt(bytes, base + field.offset), field.value) << "offset " << field.offset;
    }
}

class PlayersEndToEnd : public ::testing::Test {
  protected:
    std::filesystem::path dataFile() const { return dir / "BSKTBALL.DAT"; }

    // The two players on file, written as the Add screen writes them.
    void seedPlayers() const { test::writeDataFile(dataFile(), {firstPlayer(), secondPlayer()}); }

    static bool menuWithCount(const TmuxSession& session, const std::string& count) {
        return session.waitForTextAt(14, 1, "Number of records currently on file is ====>" + count);
    }

    static bool titleShown(const TmuxSession& session, const std::string& title) {
        return session.waitForTextAt(2, 33, title);
    }

    // From the main menu through the ID entry screen to the player with the typed ID.
    static void choosePlayer(TmuxSession& session, const char* key, const std::string& verb,
                             const std::string& id) {
        session.sendKeys({key});
        ASSERT_TRUE(session.waitForTextAt(10, 1, "Enter the ID of the person to be " + verb))
            << session.screen();
        ASSERT_TRUE(session.waitForCursor({43, 9})) << session.screen();
        session.typeText(id);
        session.sendKeys({"Enter"});
    }

    test::TempDir dir;
};

TEST_F(PlayersEndToEnd, PlayersTypedIntoTheAddFormAreStoredByteForByte) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     0")) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(titleShown(session, "ADD Screen")) << session.screen();
    ASSERT_TRUE(session.waitForCursor({10, 2})) << session.screen();

    // Each step types into one input area and leaves it with Tab, or by typing the area's
    // last character, which carries the cursor on to the next field by itself.
    const struct {
        const char* typed;
        bool tab;
        CursorCell next;  // 0-based column and row of the next field's first cell
    } steps[] = {
        {"VAN DER SLOOT-MBEKIS", false, {38, 2}},  // 20 characters: on to FirstName
        {"Jo Ann", true, {5, 3}},
        {"Riverside Hawks", true, {38, 3}},
        {"4", true, {17, 6}},        // Games
        {"    5", false, {27, 6}},   // FTMade, 5 characters
        {"8", true, {17, 7}},        // FTAttempts
        {" 10  ", false, {27, 7}},   // FGMade, blanks around the digits
        {"24", true, {17, 8}},       // FGAttempts
        {"2", true, {27, 8}},        // ThreeMade
        {"    3", false, {17, 9}},   // ThreeAttempts
        {"7", true, {17, 10}},       // OffRebounds
        {"+10", true, {17, 12}},     // Assists, with a sign
        {"1", true, {17, 13}},       // Blocks
        {"00003", false, {17, 14}},  // Steals, leading zeros
        {"5", true, {17, 16}},       // DefRebounds
        {"9", true, {17, 17}},       // Fouls
        {"6", true, {1, 21}},        // Turnovers, on to Comments
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        session.typeText(step.typed);
        if (step.tab) session.sendKeys({"Tab"});
        ASSERT_TRUE(session.waitForCursor(step.next)) << session.screen();
    }
    session.typeText(kCommentTyped);
    ASSERT_TRUE(session.waitForTextAt(22, 2, kCommentTyped)) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "ADD complete.")) << session.screen();
    // The form comes back blank, showing the ID just used; no derived value on Add.
    expectRows(session,
               formRows("ADD Screen", kAddPrompt, {{3, 74, "    2"}, {23, 1, "ADD complete."}}));
    EXPECT_EQ(session.cursor(), (CursorCell{10, 2}));

    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitForTextAt(3, 74, "    3")) << session.screen();
    ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
        return rowAt(rows, 23).empty();
    })) << session.screen();
    session.typeText("ORTIZ");
    session.sendKeys({"Tab"});
    session.typeText("Luz");
    session.sendKeyList({"Tab", "Tab", "Tab"});  // Team typed below, Games left blank
    session.sendKeys({"BTab", "BTab"});
    session.typeText("Riverside Hawks");
    session.sendKeyList({"Tab", "Tab"});
    session.typeText("3");
    ASSERT_TRUE(session.waitForTextAt(7, 18, "3")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "ADD complete.")) << session.screen();
    EXPECT_TRUE(session.waitForTextAt(3, 74, "    3")) << session.screen();
    EXPECT_EQ(rowAt(session.lines(), 3),
              rowAt(formRows("ADD Screen", kAddPrompt, {{3, 74, "    3"}}), 3));

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();

    const std::vector<std::uint8_t> bytes = test::fileBytes(dataFile());
    ASSERT_EQ(bytes.size(), 3u * kRecordBytes);
    EXPECT_EQ(textAt(bytes, 0), "CONTROL RECORD");
    EXPECT_EQ(wordAt(bytes, 148), 4) << "NextRecord";
    expectPlayerRecord(bytes, 2, firstPlayer());
    expectPlayerRecord(bytes, 3, secondPlayer());

    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(PlayersEndToEnd, DisplayShowsTheDerivedValuesAndStepsToTheEndOfTheFile) {
    seedPlayers();
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitForTextAt(2, 35, "ID Screen")) << session.screen();
    // The prompt's final period lies under the field's start marker and does not show.
    ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
        return rowAt(rows, 10) == "Enter the ID of the person to be displayed";
    })) << session.screen();
    ASSERT_TRUE(session.waitForCursor({43, 9})) << session.screen();

    // Refused IDs and keys, each answered with its message on row 23; the field keeps what
    // was typed.
    const struct {
        const char* typed;
        const char* key;
        const char* message;
    } refusals[] = {
        {"9", "Enter", kInvalidId},  // NextRecord is 4
        {"", "F5", kInvalidKey},
        {"1", "Enter", kInvalidId},  // the control record
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.typed) + " " + refusal.key);
        session.typeText(refusal.typed);
        session.sendKeys({refusal.key});
        ASSERT_TRUE(session.waitForTextAt(23, 1, refusal.message)) << session.screen();
        EXPECT_EQ(session.cursor(), (CursorCell{43, 9}));
    }
    EXPECT_EQ(rowAt(session.lines(), 10), "Enter the ID of the person to be displayed 1");

    session.typeText("2");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(titleShown(session, "DISPLAY Screen")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(3, 11, kLastName)) << session.screen();
    // The ID as it was typed on the ID screen.
    expectRows(session, formRows("DISPLAY Screen", kDisplayPrompt, firstPlayerValues("2")));
    EXPECT_EQ(session.cursor(), (CursorCell{78, 23}));

    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitForTextAt(3, 11, "ORTIZ")) << session.screen();
    // After F10 the ID is the record number right-aligned.
    expectRows(session, formRows("DISPLAY Screen", kDisplayPrompt, secondPlayerValues("    3")));

    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "End of file reached.")) << session.screen();
    std::vector<Placed> stays = secondPlayerValues("    3");
    stays.push_back({23, 1, "End of file reached."});
    expectRows(session, formRows("DISPLAY Screen", kDisplayPrompt, stays));

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    EXPECT_EQ(test::fileBytes(dataFile()).size(), 3u * kRecordBytes);
}

TEST_F(PlayersEndToEnd, UpdateOvertypesACountAndShowsTheRecomputedValues) {
    seedPlayers();
    const std::vector<std::uint8_t> before = test::fileBytes(dataFile());
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    ASSERT_NO_FATAL_FAILURE(choosePlayer(session, "F2", "updated.", "2"));
    ASSERT_TRUE(titleShown(session, "UPDATE Screen")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(3, 11, kLastName)) << session.screen();
    expectRows(session, formRows("UPDATE Screen", kUpdatePrompt, firstPlayerValues("2")));
    ASSERT_TRUE(session.waitForCursor({10, 2})) << session.screen();

    // To FTAttempts with Tab, along it with Right, and on past its end to FGMade.
    session.sendKeyList({"Tab", "Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(session.waitForCursor({27, 6})) << session.screen();
    session.sendKeyList({"Right", "Right", "Right", "Right", "Right"});
    ASSERT_TRUE(session.waitForCursor({17, 7})) << session.screen();
    session.sendKeys({"C-End"});
    ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
        return textFrom(rowAt(rows, 8), 18, 5) == "     ";
    })) << session.screen();
    EXPECT_EQ(session.cursor(), (CursorCell{17, 7}));
    session.typeText("12");
    ASSERT_TRUE(session.waitForTextAt(8, 18, "12   ")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "Update complete.")) << session.screen();

    // FGMade 12 of 24 over 4 games: 3.0 a game, 24 points, 0.500; total points
    // 24 + 6 + 5 = 35, 8.75 a game shown as 8.8.
    std::vector<StatLine> lines = firstPlayerLines();
    lines[1] = {8, "   12", "   24", "    3.0", "   24", "  0.500"};
    lines[11] = {20, "   35", "", "    8.8", "", ""};
    const std::vector<Placed> updated = firstPlayerValues("2", lines);
    std::vector<Placed> withMessage = updated;
    withMessage.push_back({23, 1, "Update complete."});
    expectRows(session, formRows("UPDATE Screen", kUpdatePrompt, withMessage));

    test::PlayerData changed = firstPlayer();
    changed.fgMade = 12;
    const std::vector<std::uint8_t> after = test::fileBytes(dataFile());
    expectPlayerRecord(after, 2, changed);
    std::vector<std::uint8_t> expected = before;
    expected[kRecordBytes + 156] = 12;  // FGMade of record 2, low byte
    EXPECT_TRUE(after == expected) << "nothing but FGMade of record 2 changes";

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    ASSERT_NO_FATAL_FAILURE(choosePlayer(session, "F3", "displayed", "2"));
    ASSERT_TRUE(titleShown(session, "DISPLAY Screen")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(3, 11, kLastName)) << session.screen();
    expectRows(session, formRows("DISPLAY Screen", kDisplayPrompt, updated));

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// Typing one digit at the start of Games ("    4") leaves "3   4", which is no whole number:
// the stored count stays, the record is written as it was, the averages stay.
TEST_F(PlayersEndToEnd, UpdateKeepsACountWhoseAreaIsNoWholeNumber) {
    seedPlayers();
    const std::vector<std::uint8_t> before = test::fileBytes(dataFile());
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    ASSERT_NO_FATAL_FAILURE(choosePlayer(session, "F2", "updated.", "2"));
    ASSERT_TRUE(session.waitForTextAt(3, 11, kLastName)) << session.screen();
    ASSERT_TRUE(session.waitForCursor({10, 2})) << session.screen();
    session.sendKeyList({"Tab", "Tab", "Tab"});
    ASSERT_TRUE(session.waitForCursor({38, 3})) << session.screen();
    session.typeText("3");
    ASSERT_TRUE(session.waitForTextAt(4, 39, "3   4")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "Update complete.")) << session.screen();
    std::vector<Placed> shown = firstPlayerValues("2");
    shown.push_back({23, 1, "Update complete."});
    expectRows(session, formRows("UPDATE Screen", kUpdatePrompt, shown));
    EXPECT_TRUE(test::fileBytes(dataFile()) == before) << "the record is written as it was";

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// After "ADD complete." the blank form stays open: a player typed there is written at the
// next ID by Enter alone; Enter on the blank form then writes nothing.
TEST_F(PlayersEndToEnd, APlayerTypedOnTheFormAfterAnAddIsTheNextPlayer) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     0")) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(titleShown(session, "ADD Screen")) << session.screen();
    session.typeText("ORTIZ");
    session.sendKeys({"Tab"});
    session.typeText("Luz");
    ASSERT_TRUE(session.waitForTextAt(3, 39, "Luz")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "ADD complete.")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(3, 74, "    2")) << session.screen();

    session.typeText("VAN DER SLOOT-MBEKIS");  // on to FirstName by itself
    session.typeText("Jo Ann");
    session.sendKeys({"Tab"});
    session.typeText("Riverside Hawks");
    session.sendKeys({"Tab"});
    session.typeText("4");
    ASSERT_TRUE(session.waitForTextAt(4, 39, "4")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(3, 74, "    3")) << session.screen();
    expectRows(session,
               formRows("ADD Screen", kAddPrompt, {{3, 74, "    3"}, {23, 1, "ADD complete."}}));

    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, "ADD complete.")) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     2")) << session.screen();

    const std::vector<std::uint8_t> bytes = test::fileBytes(dataFile());
    ASSERT_EQ(bytes.size(), 3u * kRecordBytes);
    EXPECT_EQ(wordAt(bytes, 148), 4) << "NextRecord";
    EXPECT_EQ(textAt(bytes, kRecordBytes), kSecondLast);
    test::PlayerData second;
    second.lastName = kLastName;
    second.firstName = kFirstName;
    second.team = kTeam;
    second.comments = std::string(78, ' ');
    second.games = 4;
    expectPlayerRecord(bytes, 3, second);

    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(PlayersEndToEnd, AnInvalidKeyOnAddDropsWhatWasTypedAndWarnsForOnePass) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuWithCount(session, "     0")) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(titleShown(session, "ADD Screen")) << session.screen();
    session.typeText("SMITH");
    session.sendKeys({"Tab"});
    session.typeText("Ann");
    ASSERT_TRUE(session.waitForTextAt(3, 39, "Ann")) << session.screen();

    session.sendKeys({"F5"});
    ASSERT_TRUE(session.waitForTextAt(23, 1, kInvalidKey)) << session.screen();
    expectRows(session,
               formRows("ADD Screen", kAddPrompt, {{3, 74, "    2"}, {23, 1, kInvalidKey}}));
    EXPECT_EQ(session.cursor(), (CursorCell{10, 2}));

    // The next pass shows the message line blank again.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
        return rowAt(rows, 23).empty();
    })) << session.screen();
    expectRows(session, formRows("ADD Screen", kAddPrompt, {{3, 74, "    2"}}));

    session.sendKeys({"Escape"});
    ASSERT_TRUE(menuWithCount(session, "     0")) << session.screen();
    EXPECT_EQ(test::fileBytes(dataFile()).size(), static_cast<std::size_t>(kRecordBytes));
}

}  // namespace
}  // namespace bsk::e2e
