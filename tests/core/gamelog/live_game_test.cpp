/*
 * Runs LiveGame against real files in a temporary directory and then reads the log and the data
 * file back through separate readers, so that what was stored is checked and not just what the
 * object remembers. A game's life is followed from start through events, undo and redo to a resume
 * in a second object, and then to its end or discard. Destroying a LiveGame leaves its game live
 * in the log, and the inner scopes rely on this to stand for one run of the program after another.
 * The last two tests cover the helper that adds lines to the totals and the one-line summary, both
 * without a live game.
 */
#include "core/gamelog/live_game.h"

#include <gtest/gtest.h>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "core/gamelog/game_text.h"
#include "core/gamelog/stored_totals.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

// The fixed clock gives a game its date when the request has none, hence 2026-03-05 in the log and
// in the messages below.
const FixedClock kClock({2026, 3, 5, 19, 30, 0});

// Each test starts with a data file of three players and no log. Player IDs are record numbers and
// the first player is ID 2, so Okafor is 2, Lindqvist 3 and Brennan 4.
struct LiveGameTest : ::testing::Test {
    void SetUp() override {
        std::vector<test::PlayerData> players{
            test::storedPlayer("Okafor", "Grace", "Eagles", ""),
            test::storedPlayer("Lindqvist", "Maja", "Eagles", ""),
            test::storedPlayer("Brennan", "Kate", "Owls", ""),
        };
        // Okafor starts with counts that aren't zero, so the test of end() can tell adding to the
        // totals from overwriting them.
        players[0].games = 3;
        players[0].fgMade = 10;
        players[0].fgAttempts = 20;
        test::writeDataFile(dir / kDataFileName, players);
    }
    std::filesystem::path logPath() const { return dir / "BSKTBALL.DB"; }
    // The team is padded to 20 characters, yet the game keeps it as plain "Eagles". Away is what
    // makes the messages say "at Owls".
    LiveGameRequest eaglesVsOwls() const {
        LiveGameRequest request;
        request.teamSelection = test::padded("Eagles", 20);
        request.opponent = "Owls";
        request.site = GameSite::Away;
        return request;
    }

    test::TempDir dir;
};

TEST_F(LiveGameTest, StartsAGameOfTheTeamAndKeepsEachEvent) {
    {
        LiveGame game(dir.path(), eaglesVsOwls(), kClock);
        EXPECT_FALSE(game.resumed());
        EXPECT_EQ(game.game().date, "2026-03-05");
        EXPECT_EQ(game.game().team, "Eagles");
        EXPECT_EQ(game.game().state, GameState::Live);
        // Brennan is on the Owls and so not on the roster. Lindqvist stands second, after Okafor:
        // the order is that of the file, not of the alphabet.
        ASSERT_EQ(game.roster().size(), 2u);
        EXPECT_EQ(game.roster()[1].name, "Lindqvist, Maja");
        // Only the made two scores for the team, 2 points; the missed three adds nothing. The
        // opponent's event has no player and gives 3.
        game.record(2, EventKind::Fg2Made);
        game.record(3, EventKind::Fg3Missed);
        game.record({}, EventKind::Opp3);
        game.togglePlayed(3);
        game.nextPeriod();
        EXPECT_EQ(game.tally().period, 2);
        EXPECT_EQ(game.tally().teamPoints, 2);
        EXPECT_EQ(game.tally().opponentPoints, 3);
    }
    // What the log holds, as another reader sees it.
    const GameLog log(logPath(), GameLog::Access::ReadOnly);
    // The scope above closed the game object without end() or discard(), so the log must still
    // hold the game as live.
    const std::optional<Game> live = log.liveGame();
    ASSERT_TRUE(live);
    const std::vector<GameEvent> events = log.events(live->id);
    ASSERT_EQ(events.size(), 5u);
    // The fields are number, period, player, kind and undone. Marking a player as played is an
    // event like the others and takes number 4.
    EXPECT_EQ(events[3], (GameEvent{4, 1, 3, EventKind::Played, false}));
    // A period event carries the period it starts, 2, not the one it closes.
    EXPECT_EQ(events[4], (GameEvent{5, 2, std::nullopt, EventKind::Period, false}));
}

TEST_F(LiveGameTest, ResumesWithUndoAndRedoAsTheyWere) {
    {
        LiveGame game(dir.path(), eaglesVsOwls(), kClock);
        game.record(2, EventKind::FtMade);
        game.record(2, EventKind::Fg2Made);
        game.record(3, EventKind::Ast);
        // The two undos take the assist and then the two, leaving the free throw's 1 point. Both
        // stay in the log as undone, which is what lets the next object redo them.
        EXPECT_TRUE(game.undo());
        EXPECT_TRUE(game.undo());
    }
    // An empty request resumes the live game whatever its team and opponent, since it asks for
    // nothing that could differ.
    LiveGame game(dir.path(), LiveGameRequest{}, kClock);
    EXPECT_TRUE(game.resumed());
    EXPECT_EQ(game.roster().size(), 2u);  // the live game's team, without --team
    EXPECT_EQ(game.tally().teamPoints, 1);
    // Redo goes forward in the order of recording: first the two, 1 + 2 = 3 points, then the
    // assist, after which nothing is left.
    EXPECT_TRUE(game.redo());
    EXPECT_EQ(game.tally().teamPoints, 3);
    EXPECT_TRUE(game.redo());
    EXPECT_FALSE(game.redo());
    EXPECT_EQ(game.tally().players.at(3).line.ast, 1);
    // This takes back the assist again, so that the turnover has an undone event to displace.
    EXPECT_TRUE(game.undo());
    game.record(2, EventKind::Tov);
    EXPECT_FALSE(game.redo());  // a new event ends what can be redone
    EXPECT_TRUE(game.undo());   // the turnover, the two, the free throw
    EXPECT_TRUE(game.undo());
    EXPECT_TRUE(game.undo());
    EXPECT_FALSE(game.undo());
    EXPECT_EQ(game.tally().teamPoints, 0);
}

// Undo, a new event, undo again: the redo gives back the new event, not the one undone before
// it, and so after a resume; the undone event it ended is gone from the log.
TEST_F(LiveGameTest, ANewEventEndsWhatCouldBeRedoneForGood) {
    {
        LiveGame game(dir.path(), eaglesVsOwls(), kClock);
        game.record(2, EventKind::FtMade);
        game.record(2, EventKind::Fg2Made);
        EXPECT_TRUE(game.undo());
        // The undone two is removed and the three takes its number, 2, so the log holds no gap.
        // The score is then 1 + 3 = 4 once the three counts.
        game.record(3, EventKind::Fg3Made);
        EXPECT_TRUE(game.undo());
        EXPECT_EQ(game.tally().teamPoints, 1);
        EXPECT_TRUE(game.redo());
        EXPECT_EQ(game.tally().teamPoints, 4);
        EXPECT_FALSE(game.redo());
        EXPECT_TRUE(game.undo());
    }
    {
        const GameLog log(logPath(), GameLog::Access::ReadOnly);
        const std::vector<GameEvent> events = log.events(log.liveGame()->id);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], (GameEvent{1, 1, 2, EventKind::FtMade, false}));
        // The undone flag is stored with the event, so the redo below works in a new object.
        EXPECT_EQ(events[1], (GameEvent{2, 1, 3, EventKind::Fg3Made, true}));
    }
    LiveGame game(dir.path(), LiveGameRequest{}, kClock);
    EXPECT_TRUE(game.redo());
    EXPECT_EQ(game.tally().teamPoints, 4);
    EXPECT_EQ(game.tally().players.at(3).line.fg3m, 1);
    EXPECT_EQ(game.tally().players.at(2).line.fg2m, 0);
    EXPECT_FALSE(game.redo());
    // Undo all, then a new event: the new event is 1 and nothing can be redone.
    EXPECT_TRUE(game.undo());
    // The second undo takes the free throw, so both events are now undone and the steal replaces
    // them all, starting again at number 1.
    EXPECT_TRUE(game.undo());
    game.record(2, EventKind::Stl);
    EXPECT_FALSE(game.redo());
    EXPECT_EQ(game.tally().teamPoints, 0);
    const GameLog log(logPath(), GameLog::Access::ReadOnly);
    const std::vector<GameEvent> events = log.events(log.liveGame()->id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (GameEvent{1, 1, 2, EventKind::Stl, false}));
}

TEST_F(LiveGameTest, RefusalsNameTheReason) {
    {
        LiveGameRequest nobody;
        // No stored player is on this team. The message must quote the name without its padding.
        nobody.teamSelection = test::padded("Hawks", 20);
        try {
            LiveGame game(dir.path(), nobody, kClock);
            FAIL() << "a team without players was taken";
        } catch (const LiveRefusal& refusal) {
            EXPECT_STREQ(refusal.what(), "no player is on team \"Hawks\"");
        }
    }
    // This object has to stay alive during the attempt below, because it is what keeps a second
    // one off the log.
    LiveGame first(dir.path(), eaglesVsOwls(), kClock);
    try {
        LiveGame second(dir.path(), eaglesVsOwls(), kClock);
        FAIL() << "a second live on the same log was taken";
    } catch (const LiveRefusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("another bsktball live"), std::string::npos);
    }
}

TEST_F(LiveGameTest, AnotherGameIsRefusedWhileOneIsLive) {
    { LiveGame game(dir.path(), eaglesVsOwls(), kClock); }
    // Each case differs from the live game in one option only, so a refusal shows that this option
    // alone is compared.
    struct Case {
        const char* what;
        LiveGameRequest request;
    };
    LiveGameRequest otherOpponent = eaglesVsOwls();
    otherOpponent.opponent = "Hawks";
    LiveGameRequest otherDate = eaglesVsOwls();
    otherDate.date = "2026-03-06";
    LiveGameRequest otherTeam = eaglesVsOwls();
    otherTeam.teamSelection = std::string("ALL");
    for (const Case& item :
         {Case{"opponent", otherOpponent}, Case{"date", otherDate}, Case{"team", otherTeam}}) {
        SCOPED_TRACE(item.what);
        try {
            LiveGame game(dir.path(), item.request, kClock);
            FAIL() << "another game was taken";
        } catch (const LiveRefusal& refusal) {
            // The message describes the game that is live, not the one asked for, so it is the
            // same in all three cases.
            EXPECT_STREQ(refusal.what(),
                         "a game is live: 2026-03-05 at Owls; bsktball live resumes it");
        }
    }
    // The same game's options, the opponent in other case, resume it.
    LiveGameRequest same = eaglesVsOwls();
    // Opponent names are compared without regard to case; a differently typed name must not block
    // the resume.
    same.opponent = "OWLS";
    LiveGame game(dir.path(), same, kClock);
    EXPECT_TRUE(game.resumed());
}

TEST_F(LiveGameTest, EndPutsTheSumsIntoTheTotalsAsOneGame) {
    std::int64_t id = 0;
    {
        LiveGame game(dir.path(), eaglesVsOwls(), kClock);
        id = game.game().id;
        game.record(2, EventKind::Fg3Made);
        game.record(2, EventKind::Fg2Missed);
        game.record(2, EventKind::FtMade);
        // Player 3 gets no count that stays, so this mark alone earns the game in the totals.
        game.togglePlayed(3);
        game.record({}, EventKind::Opp2);
        game.record(3, EventKind::Stl);
        EXPECT_TRUE(game.undo());  // the steal: player 3 is still played
        const LiveEndResult result = game.end();
        ASSERT_TRUE(result.done) << result.message;
        // The team has 3 + 1 = 4 points from player 2 and the opponent 2, hence "4-2 W". Player 3
        // is counted among the 2 players.
        EXPECT_EQ(result.message, "game 1: 2026-03-05 at Owls (away), 2 players, 4-2 W");
    }
    GameLog log(logPath(), GameLog::Access::ReadOnly);
    const std::optional<Game> game = log.game(id);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state, GameState::Applied);
    EXPECT_EQ(game->source, "live");
    EXPECT_EQ(game->opponentScore, 2);
    const std::vector<GameLine> lines = log.lines(id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].fg3m, 1);
    EXPECT_EQ(lines[0].fg2a, 1);
    EXPECT_EQ(lines[1].games, 1);
    EXPECT_EQ(lines[1].stl, 0);
    // The undone steal is kept too: five events that count and one that doesn't.
    EXPECT_EQ(log.events(id).size(), 6u);  // kept for the play-by-play
    // The totals: the player's record with the game added.
    DataFile file(dir.path());
    file.open(DataFile::Access::ReadShared);
    const StoredTotals totals = readStoredTotals(file);
    // 3 stored games and this one make 4. The missed two raises the attempts from 20 to 21, while
    // the made three goes to its own count and leaves the twos at 10.
    EXPECT_EQ(totals.players[0].games, 4);
    EXPECT_EQ(totals.players[0].fg2m, 10);
    EXPECT_EQ(totals.players[0].fg2a, 21);
    EXPECT_EQ(totals.players[0].fg3m, 1);
    EXPECT_EQ(totals.players[0].ftm, 1);
    EXPECT_EQ(totals.players[1].games, 1);
    // Brennan has no line in this game, so her record gets nothing.
    EXPECT_EQ(totals.players[2].games, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "BSKTBALL.BAK"));
    EXPECT_TRUE(std::filesystem::exists(dir / "BSKTBALL.DB.BAK"));
}

TEST_F(LiveGameTest, EndIsRefusedWhileAnotherCopyHoldsTheDataFile) {
    LiveGame game(dir.path(), eaglesVsOwls(), kClock);
    game.record(2, EventKind::Fg2Made);
    const std::string before = test::fileText(dir / kDataFileName);
    {
        DataFile holder(dir.path());
        // While this copy has the data file open for writing, end() can't get it and must refuse
        // before changing anything.
        holder.open(DataFile::Access::ReadWrite);
        ASSERT_EQ(holder.status(), file_status::Ok);
        const LiveEndResult refused = game.end();
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message, "File Already Open");
    }
    EXPECT_EQ(test::fileText(dir / kDataFileName), before);
    // A refused end leaves the same game live, so the scorer can go on and try again once the
    // holder is closed at the end of the scope.
    EXPECT_EQ(GameLog(logPath(), GameLog::Access::ReadOnly).liveGame()->id, game.game().id);
    game.record(2, EventKind::FtMade);  // still live
    EXPECT_TRUE(game.end().done);
}

TEST_F(LiveGameTest, DiscardLeavesNoGame) {
    std::int64_t id = 0;
    {
        LiveGame game(dir.path(), eaglesVsOwls(), kClock);
        id = game.game().id;
        game.record(2, EventKind::Fg2Made);
        const LiveEndResult result = game.discard();
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.message, "live game discarded: 2026-03-05 at Owls");
    }
    const GameLog log(logPath(), GameLog::Access::ReadOnly);
    // Discard removes the game and its events from the log altogether; it doesn't keep them in
    // another state.
    EXPECT_FALSE(log.game(id));
    EXPECT_TRUE(log.events(id).empty());
    EXPECT_FALSE(log.liveGame());
}

TEST(TotalsWithLines, AddsEachLineOrRefusesAPassedCount) {
    test::TempDir dir;
    std::vector<test::PlayerData> players{test::storedPlayer("A", "", "", ""),
                                          test::storedPlayer("B", "", "", "")};
    // 32767 is the largest count a record takes, so a single further foul for this player has to
    // be refused.
    players[1].fouls = 32767;
    const std::vector<std::uint8_t> bytes = test::dataFileBytes(players);
    const std::string content(bytes.begin(), bytes.end());
    GameLine line;
    line.playerId = 2;
    line.games = 1;
    line.ftm = 2;
    line.fta = 3;
    std::string problem;
    // The function works on the file's content as a string and returns the changed copy. A refusal
    // gives an empty result and puts the reason in problem.
    const std::optional<std::string> added = totalsWithLines(content, {&line, 1}, problem);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->size(), content.size());
    RecordBuffer record{};
    // Record n starts at (n - 1) * kRecordSize, so ID 2 is read one record into the content.
    std::copy_n(added->begin() + kRecordSize, kRecordSize, record.begin());
    EXPECT_EQ(recordNumber(record, NumberField::FTMade), 2);
    EXPECT_EQ(recordNumber(record, NumberField::FTAttempts), 3);
    EXPECT_EQ(recordNumber(record, NumberField::Games), 1);

    // The same line now goes to the player whose fouls are full: 32767 + 1 would pass the limit,
    // and the whole change is refused.
    line.playerId = 3;
    line.pf = 1;
    EXPECT_FALSE(totalsWithLines(content, {&line, 1}, problem));
    EXPECT_EQ(problem, "ID 3: fouls would pass 32767");
    // The content has three records, the control record and IDs 2 and 3, so 4 lies past its end.
    line.playerId = 4;
    EXPECT_FALSE(totalsWithLines(content, {&line, 1}, problem));
    EXPECT_EQ(problem, "ID 4 is not a player on file");
}

TEST(GameDoneLine, LeavesOutWhatIsNotKnown) {
    GameSummary summary;
    summary.game.id = 8;
    summary.game.date = "2026-12-19";
    summary.game.opponent = "Lincoln Lions";
    summary.game.site = GameSite::Home;
    summary.game.opponentScore = 54;
    summary.teamPoints = 61;
    summary.players = 9;
    EXPECT_EQ(gameDoneLine(summary),
              "game 8: 2026-12-19 vs Lincoln Lions (home), 9 players, 61-54 W");
    summary.game.site = GameSite::Away;
    // The escape byte comes out as "?", so a stored name can't send control sequences to a
    // terminal.
    summary.game.opponent = "Owls\x1b[2J";
    EXPECT_EQ(gameDoneLine(summary), "game 8: 2026-12-19 at Owls?[2J (away), 9 players, 61-54 W");
    // Without an opponent the site is left out too, although it is still set. Without the
    // opponent's score there is no result to give, so the line shows only the team's points.
    summary.game.opponent.clear();
    summary.game.opponentScore.reset();
    summary.players = 1;
    EXPECT_EQ(gameDoneLine(summary), "game 8: 2026-12-19, 1 player, 61 points");
}

}  // namespace
}  // namespace bsk
