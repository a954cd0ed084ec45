/*
 * Tests the live scorebook by queueing key presses on a simulated display, running the screen
 * until a key ends it, and then reading back rows, attributes, bells and recorded events. The
 * player file is written first, then the game is opened on the same directory and the scorebook on
 * that game. Runs within a test share the one game and scorebook, so events, cursor and undo state
 * carry over from run to run. Leaving keeps the last drawn rows on the display, which is why they
 * can be checked after a run returns.
 */
#include "fullscreen/live/live_scorebook.h"

#include <gtest/gtest.h>

#include "core/gamelog/game_log.h"
#include "fullscreen/screen/keys.h"
#include "support/test_env.h"

namespace bsk {
namespace {

using test::TestEnv;

// The optionals let a test write its player file before the game is built. The scorebook is
// declared after the game, so it is destroyed first, while the game it was given still exists.
struct LiveScorebookTest : ::testing::Test {
    // Players 2.. of team Eagles, count of them.
    void writePlayers(int count) {
        std::vector<test::PlayerData> players;
        for (int i = 0; i < count; ++i) {
            // Record 1 of the data file is the control record, so players start at ID 2 and the
            // number in the name equals the ID: a count of 3 gives Player2 to Player4.
            players.push_back(
                test::storedPlayer("Player" + std::to_string(i + 2), "Pat", "Eagles", ""));
        }
        test::writeDataFile(env.dataPath(), players);
    }
    // Called once per test, after writePlayers, because the game is built on the directory that
    // holds the data file. A test passes a low foulLimit to reach it in a few keys.
    LiveGame& open(std::int32_t foulLimit = kDefaultFoulLimit) {
        LiveGameRequest request;
        request.opponent = "Owls";
        request.foulLimit = foulLimit;
        game.emplace(env.dir.path(), request, env.clock);
        scorebook.emplace(env.screen, env.clock, *game);
        return *game;
    }
    // The scorebook run until it is left (the cursor stays where it was for the next run).
    LiveOutcome run() {
        const LiveOutcome outcome = scorebook->run();
        // Saved only when run() returns. If the keys run out and KeysExhausted is thrown, both
        // members keep the values of the run before.
        cursor = scorebook->cursorIndex();
        top = scorebook->topIndex();
        return outcome;
    }
    // The pass after the keys: the keys, then ESC, which leaves.
    LiveOutcome runKeys(std::string_view keys) {
        env.display.pushText(keys);
        // The screen is drawn again after the last key and before this ESC is read, so the display
        // shows what that key did.
        env.display.pushCode(code::Esc);
        return run();
    }
    std::string playerRow(int shownRow) const { return env.row(kFirstPlayerScreenRow + shownRow); }

    TestEnv env;
    std::optional<LiveGame> game;
    std::optional<LiveScorebook> scorebook;
    std::size_t cursor = 0;
    std::size_t top = 0;
};

TEST_F(LiveScorebookTest, ShowsThePlayersScorePeriodAndLastEvents) {
    writePlayers(3);
    open();
    // A two, a three and a foul of player 2, and the opponent's two.
    EXPECT_EQ(runKeys("23fx").kind, LiveOutcome::Kind::Left);
    EXPECT_EQ(env.row(1), test::headingRow());
    EXPECT_EQ(env.row(2), test::composedRow({{33, "SCOREBOOK Screen"}}));
    // The 2 and 3 keys add up to 5 points, x gives the opponent 2, and the one f is the team's
    // first foul.
    EXPECT_EQ(env.row(3), test::composedRow({{2, "ALL"},
                                             {23, "   5"},
                                             {29, "vs"},
                                             {32, "Owls"},
                                             {53, "   2"},
                                             {60, "Period"},
                                             {67, "1"},
                                             {72, "Fouls"},
                                             {78, "  1"}}));
    EXPECT_EQ(env.row(4),
              "    ID Name                 PTS     FG     3P     FT  OR  DR AST STL BLK PF  TO");
    // A three counts as a field goal too, so the two baskets give FG 2-2 and 3P 1-1. Byte 0x10 in
    // the first column marks the cursor row.
    EXPECT_EQ(playerRow(0),
              "\x10    2 Player2, Pat           5    2-2    1-1    0-0   0   0   0   0   0  1   0");
    // Column 10 lies inside the name and so carries the row's attribute: R on the cursor row, N on
    // the row below it.
    EXPECT_EQ(env.display.attributeAt(kFirstPlayerScreenRow, 10), env.screen.attributeFor('R'));
    EXPECT_EQ(playerRow(1),
              "     3 Player3, Pat           0    0-0    0-0    0-0   0   0   0   0   0  0   0");
    EXPECT_EQ(env.display.attributeAt(kFirstPlayerScreenRow + 1, 10), env.screen.attributeFor('N'));
    // Events are listed oldest first with the score after each: 2-0 after the two, 5-2 after the
    // opponent's basket in fourth place.
    EXPECT_EQ(env.row(kFirstPlayScreenRow),
              "   1   1      2 Player2, Pat         two made            2-0");
    EXPECT_EQ(env.row(kFirstPlayScreenRow + 3),
              "   4   1        Owls                 scores 2            5-2");
    EXPECT_EQ(env.row(23),
              "1/q=FT  2/w=Two  3/e=Three  o/d=Reb  a/s/b=Ast/Stl/Blk  f=Foul  t=TO  z/x/c=Opp");
    EXPECT_EQ(env.row(24),
              "Space=Played u/r=Undo/Redo p=Period /=ID F1=Help F9=Discard F10=End ESC=Leave");
    EXPECT_EQ(env.display.bells(), 0);
}

// Every key of the table, in either case, records its event for the cursor row's player (or,
// for the opponent's points and the period, for no player).
TEST_F(LiveScorebookTest, EachKeyRecordsItsEvent) {
    writePlayers(2);
    open();
    struct Case {
        char key;
        EventKind kind;
    };
    const Case cases[] = {
        {'1', EventKind::FtMade},    {'q', EventKind::FtMissed}, {'2', EventKind::Fg2Made},
        {'w', EventKind::Fg2Missed}, {'3', EventKind::Fg3Made},  {'e', EventKind::Fg3Missed},
        {'o', EventKind::Oreb},      {'d', EventKind::Dreb},     {'a', EventKind::Ast},
        {'s', EventKind::Stl},       {'b', EventKind::Blk},      {'f', EventKind::Pf},
        {'t', EventKind::Tov},       {'z', EventKind::Opp1},     {'x', EventKind::Opp2},
        {'c', EventKind::Opp3},      {' ', EventKind::Played},   {'p', EventKind::Period},
    };
    std::string keys;
    for (const Case& item : cases) {
        keys.push_back(item.key);
        // Digits have no upper case, so 1, 2 and 3 are just pressed twice. Space is pressed once
        // because it toggles, and a second press would record NotPlayed. The 18 keys thus give 17
        // * 2 + 1 = 35 events.
        if (item.key != ' ') keys.push_back(static_cast<char>(std::toupper(item.key)));
    }
    runKeys(keys);
    const std::vector<GameEvent>& events = game->events();
    std::size_t at = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(1, item.key));
        for (int time = 0; time < (item.key == ' ' ? 1 : 2); ++time) {
            ASSERT_LT(at, events.size());
            EXPECT_EQ(events[at].kind, item.kind);
            // The cursor stays on the first row, so player events carry ID 2. Opponent points and
            // the period carry no ID.
            EXPECT_EQ(events[at].playerId,
                      isPlayerEvent(item.kind) ? std::optional<std::int32_t>(2) : std::nullopt);
            ++at;
        }
    }
    EXPECT_EQ(at, events.size());
    EXPECT_EQ(env.display.bells(), 0);
    // Space again: not played.
    runKeys(" ");
    EXPECT_EQ(game->events().back().kind, EventKind::NotPlayed);
}

TEST_F(LiveScorebookTest, OtherKeysAreRefusedWithAMessageAndABeep) {
    writePlayers(2);
    open();
    // Three kinds of refused input, one bell each: a letter without a meaning, an unused function
    // key, and Enter, which the player list itself does not take.
    env.display.pushText("k");
    env.display.pushExtended(scan::F1 + 2);  // F3
    env.display.pushCode(code::Enter);
    env.display.pushCode(code::Esc);
    run();
    EXPECT_EQ(env.display.bells(), 3);
    EXPECT_TRUE(game->events().empty());
    env.display.pushText("k");
    env.display.pushCode(code::Esc);
    run();
    EXPECT_EQ(env.row(22), "Invalid key.  Please try again.");
}

TEST_F(LiveScorebookTest, UndoAndRedoShowOnTheScreen) {
    writePlayers(2);
    open();
    runKeys("23u");
    // Offset 22 is column 23, where the four-wide team score starts. Undoing the three takes it
    // from 5 to 2, while the event stays listed and marked until it is redone.
    EXPECT_EQ(env.row(3).substr(22, 4), "   2");
    EXPECT_EQ(env.row(kFirstPlayScreenRow + 1),
              "   2   1      2 Player2, Pat         three made          2-0 (undone)");
    runKeys("r");
    EXPECT_EQ(env.row(3).substr(22, 4), "   5");
    EXPECT_EQ(env.row(kFirstPlayScreenRow + 1),
              "   2   1      2 Player2, Pat         three made          5-0");
    runKeys("r");
    EXPECT_EQ(env.row(22), "There is no event to redo.");
    // Two events are recorded, so the third u finds nothing left and gives the message.
    runKeys("uuu");
    EXPECT_EQ(env.row(22), "There is no event to undo.");
    EXPECT_EQ(env.row(3).substr(22, 4), "   0");
}

TEST_F(LiveScorebookTest, TheCursorMovesAndScrollsOverALongRoster) {
    writePlayers(30);  // IDs 2-31
    open();
    env.display.pushExtended(scan::End);
    env.display.pushCode(code::Esc);
    run();
    // Index 29 is the last of the 30 players. Eleven rows are visible, so the top index is 29 - 10
    // = 19, and the player shown there has ID 19 + 2 = 21.
    EXPECT_EQ(cursor, 29u);
    EXPECT_EQ(top, 19u);
    EXPECT_EQ(playerRow(live_entry::PlayerRows - 1).substr(0, 6), "\x10   31");
    EXPECT_EQ(playerRow(0).substr(0, 6), "    21");
    struct Case {
        std::uint8_t scanCode;
        std::size_t cursor;
        std::size_t top;
    };
    // Each step starts where the one before ended, so their order matters. Paging moves the cursor
    // by the 11 visible rows, and the list scrolls just far enough to show it: PgDn from 1 gives
    // 12 with top 12 - 10 = 2, and PgUp from 29 gives 18, above the old top of 19, so top becomes
    // 18. At either end the cursor stops and does not wrap.
    const Case cases[] = {
        {scan::Home, 0, 0},  {scan::Down, 1, 0},   {scan::PgDn, 12, 2},
        {scan::Up, 11, 2},   {scan::PgUp, 0, 0},   {scan::Up, 0, 0},
        {scan::End, 29, 19}, {scan::Down, 29, 19}, {scan::PgUp, 18, 18},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.scanCode);
        env.display.pushExtended(item.scanCode);
        env.display.pushCode(code::Esc);
        run();
        EXPECT_EQ(cursor, item.cursor);
        EXPECT_EQ(top, item.top);
        // The display counts cursor rows from 0 while screen rows count from 1, hence the - 1.
        // With cursor 12 and top 2 it stands 10 rows below the first player row.
        EXPECT_EQ(env.display.cursor().row,
                  kFirstPlayerScreenRow - 1 + int(item.cursor - item.top));
    }
    // An event goes to the cursor row's player.
    runKeys("2");
    // The last PgUp left the cursor at index 18, which is ID 18 + 2 = 20.
    EXPECT_EQ(game->events().back().playerId, 20);
}

TEST_F(LiveScorebookTest, SlashGoesToAPlayerById) {
    writePlayers(30);
    open();
    runKeys("/25\r");
    EXPECT_EQ(game->roster()[cursor].id, 25);
    EXPECT_EQ(env.row(kPromptScreenRow), "");
    // An ID not on the list: a message and a beep, the cursor stays.
    runKeys("/99\r");
    EXPECT_EQ(game->roster()[cursor].id, 25);
    EXPECT_EQ(env.row(22), "There is no player of that ID on this list.");
    EXPECT_EQ(env.display.bells(), 1);
    // ESC on the prompt cancels it and stays on the scorebook; the next ESC leaves.
    env.display.pushText("/2");
    env.display.pushCode(code::Esc);
    // Pressed once the prompt is gone, this 3 records a three for player 25. Were the prompt still
    // open, it would be the second digit of ID 23.
    env.display.pushText("3");
    env.display.pushCode(code::Esc);
    EXPECT_EQ(run().kind, LiveOutcome::Kind::Left);
    EXPECT_EQ(game->events().back().kind, EventKind::Fg3Made);
    EXPECT_EQ(game->events().back().playerId, 25);
}

TEST_F(LiveScorebookTest, QuestionsAskYesOrNo) {
    writePlayers(2);
    open();
    // ESC and N on F10's and F9's questions cancel them; another key is refused there.
    env.display.pushText("2");
    env.display.pushExtended(scan::F10);
    env.display.pushCode(code::Esc);
    // This is F9. Its question refuses k, which gives the one bell expected below, and takes n as
    // no.
    env.display.pushExtended(scan::F1 + 8);
    env.display.pushText("kn");
    env.display.pushCode(code::Esc);
    EXPECT_EQ(run().kind, LiveOutcome::Kind::Left);
    EXPECT_EQ(env.display.bells(), 1);
    EXPECT_EQ(env.row(kPromptScreenRow), "");
    ASSERT_EQ(game->events().size(), 1u);
    // F10 and Y: the game goes into the totals.
    env.display.pushExtended(scan::F10);
    env.display.pushText("Y");
    const LiveOutcome ended = run();
    EXPECT_EQ(ended.kind, LiveOutcome::Kind::Ended);
    // Two players are on the roster, but the summary counts the one who has an event.
    EXPECT_EQ(ended.line, "game 1: 2024-03-07 vs Owls, 1 player, 2-0 W");
}

TEST_F(LiveScorebookTest, DiscardLeavesNoGame) {
    writePlayers(2);
    open();
    env.display.pushText("2");
    env.display.pushExtended(scan::F1 + 8);
    env.display.pushText("y");
    const LiveOutcome discarded = run();
    EXPECT_EQ(discarded.kind, LiveOutcome::Kind::Discarded);
    // Read back from the database file through a separate log, so the check covers what is stored
    // and not just the outcome returned.
    EXPECT_FALSE(GameLog(env.dir / "BSKTBALL.DB", GameLog::Access::ReadOnly).liveGame());
}

TEST_F(LiveScorebookTest, HelpListsEveryKeyAndEscReturns) {
    writePlayers(2);
    open();
    env.display.pushExtended(scan::F1);
    env.display.pushText("2");  // refused on the help screen
    env.display.pushExtended(scan::F1);
    env.display.pushCode(code::Esc);  // back to the scorebook
    env.display.pushCode(code::Esc);  // leaves it
    EXPECT_EQ(run().kind, LiveOutcome::Kind::Left);
    // No key left over shows that the first ESC closed the help alone and the second one left the
    // scorebook. The two bells come from 2 and F1, which the help screen refuses.
    EXPECT_EQ(env.display.pendingKeys(), 0u);
    EXPECT_EQ(env.display.bells(), 2);
    EXPECT_TRUE(game->events().empty());
    // The help screen as it was shown.
    env.display.pushExtended(scan::F1);
    env.display.pushText("k");
    // No ESC is queued, so run() throws when the keys run out and the help screen stays on the
    // display to be read.
    try {
        run();
    } catch (const KeysExhausted&) {
    }
    EXPECT_EQ(env.row(2), test::composedRow({{30, "SCOREBOOK Help Screen"}}));
    std::string help;
    for (int row = 3; row <= 22; ++row) help += env.row(row) + "\n";
    for (const char* key : {"1  free throw made",
                            "q  free throw missed",
                            "w  two missed",
                            "e  three missed",
                            "o  offensive rebound",
                            "d  defensive rebound",
                            "a  assist",
                            "s  steal",
                            "b  block",
                            "f  foul",
                            "t  turnover",
                            "z, x, c",
                            "Space",
                            "p ",
                            "u / r",
                            "PgUp",
                            "/  then an ID",
                            "F9",
                            "F10",
                            "ESC"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
    // The help screen puts this message on row 23, the scorebook on row 22.
    EXPECT_EQ(env.row(23), "Invalid key.  Please try again.");
    EXPECT_EQ(env.row(24), "ESC=RETURN to the scorebook");
}

TEST_F(LiveScorebookTest, APlayerAtTheFoulLimitIsMarked) {
    writePlayers(2);
    open(2);
    runKeys("f");
    // Offset 73 takes columns 74 to 77, the foul count and the place for the mark after it. One
    // foul of two leaves that place blank.
    EXPECT_EQ(playerRow(0).substr(73, 4), " 1  ");
    EXPECT_NE(env.display.attributeAt(kFirstPlayerScreenRow, 75), env.screen.attributeFor('A'));
    runKeys("f");
    // Reaching the limit is enough, it need not be passed: the second foul of two brings the mark
    // and attribute A.
    EXPECT_EQ(playerRow(0).substr(73, 4), " 2! ");
    EXPECT_EQ(env.display.attributeAt(kFirstPlayerScreenRow, 75), env.screen.attributeFor('A'));
    EXPECT_EQ(env.row(3).substr(77, 3), "  2");
}

}  // namespace
}  // namespace bsk
