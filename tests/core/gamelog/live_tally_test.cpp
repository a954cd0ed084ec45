/*
 * Checks the functions that turn a list of events into a score, using lists built in memory with
 * no log or data file. The tally is computed from the events each time: tallyEvents goes through
 * those not undone, endLines makes the players' game lines from its result, and playByPlay prints
 * every event with the score as it stood. The undo and redo targets are likewise found from the
 * list and its undone flags alone, so the list is the only state.
 */
#include "core/gamelog/live_tally.h"

#include <gtest/gtest.h>

#include "core/gamelog/play_by_play.h"

namespace bsk {
namespace {

// The player comes before the kind here, and the flag and period come last with defaults, so most
// cases need just three arguments. The order differs from that of GameEvent, where the period is
// second.
GameEvent eventOf(std::int32_t seq, std::optional<std::int32_t> player, EventKind kind,
                  bool undone = false, std::int32_t period = 1) {
    return {seq, period, player, kind, undone};
}

// Each key's event and what it adds to the player's line and the score.
TEST(LiveTally, EachEventCountsWhereItShould) {
    struct Case {
        EventKind kind;
        // Pointers to members let one loop check a different field in each row.
        std::int64_t GameLine::*count;
        std::int64_t GameLine::*second;  // attempts of a made shot, or null
        std::int64_t teamPoints;
        std::int64_t opponentPoints;
    };
    const Case cases[] = {
        {EventKind::FtMade, &GameLine::ftm, &GameLine::fta, 1, 0},
        {EventKind::FtMissed, &GameLine::fta, nullptr, 0, 0},
        {EventKind::Fg2Made, &GameLine::fg2m, &GameLine::fg2a, 2, 0},
        {EventKind::Fg2Missed, &GameLine::fg2a, nullptr, 0, 0},
        {EventKind::Fg3Made, &GameLine::fg3m, &GameLine::fg3a, 3, 0},
        {EventKind::Fg3Missed, &GameLine::fg3a, nullptr, 0, 0},
        {EventKind::Oreb, &GameLine::oreb, nullptr, 0, 0},
        {EventKind::Dreb, &GameLine::dreb, nullptr, 0, 0},
        {EventKind::Ast, &GameLine::ast, nullptr, 0, 0},
        {EventKind::Stl, &GameLine::stl, nullptr, 0, 0},
        {EventKind::Blk, &GameLine::blk, nullptr, 0, 0},
        {EventKind::Pf, &GameLine::pf, nullptr, 0, 0},
        {EventKind::Tov, &GameLine::tov, nullptr, 0, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(std::string(eventKindName(item.kind)));
        const std::vector<GameEvent> events{eventOf(1, 7, item.kind)};
        const LiveTally tally = tallyEvents(events);
        // at(7) below would throw without an entry, so the test stops here if the event made none.
        ASSERT_EQ(tally.players.count(7), 1u);
        // The whole line is compared, so a count that lands in a wrong field fails as well as one
        // that is missing. A made three, for example, must give fg3m 1, fg3a 1 and zero elsewhere.
        GameLine expected;
        expected.playerId = 7;
        expected.*item.count = 1;
        if (item.second != nullptr) expected.*item.second = 1;
        EXPECT_EQ(tally.players.at(7).line, expected);
        EXPECT_EQ(tally.teamPoints, item.teamPoints);
        // A personal foul is also a team foul; no other kind may move that count.
        EXPECT_EQ(tally.teamFoulsInPeriod, item.kind == EventKind::Pf ? 1 : 0);
    }
    const std::vector<GameEvent> opponent{eventOf(1, {}, EventKind::Opp1),
                                          eventOf(2, {}, EventKind::Opp2),
                                          eventOf(3, {}, EventKind::Opp3)};
    const LiveTally tally = tallyEvents(opponent);
    // 1 + 2 + 3 = 6. These events have no player, so they must not create an entry in the players
    // either.
    EXPECT_EQ(tally.opponentPoints, 6);
    EXPECT_EQ(tally.teamPoints, 0);
    EXPECT_TRUE(tally.players.empty());
}

TEST(LiveTally, UndoneEventsCountNowhere) {
    // The list has one undone event for each thing a tally keeps: points, fouls, the opponent's
    // score, the period and a played mark. All must stay at their starting values, with period 1
    // and not 0.
    const std::vector<GameEvent> events{
        eventOf(1, 3, EventKind::Fg3Made, true), eventOf(2, 3, EventKind::Pf, true),
        eventOf(3, {}, EventKind::Opp2, true),   eventOf(4, {}, EventKind::Period, true),
        eventOf(5, 4, EventKind::Played, true),
    };
    const LiveTally tally = tallyEvents(events);
    EXPECT_EQ(tally.teamPoints, 0);
    EXPECT_EQ(tally.opponentPoints, 0);
    EXPECT_EQ(tally.period, 1);
    EXPECT_EQ(tally.teamFoulsInPeriod, 0);
    EXPECT_TRUE(endLines(tally).empty());
}

TEST(LiveTally, PeriodsCountTheirOwnTeamFouls) {
    const std::vector<GameEvent> events{
        eventOf(1, 3, EventKind::Pf),
        eventOf(2, 4, EventKind::Pf),
        eventOf(3, {}, EventKind::Period, false, 2),
        eventOf(4, 3, EventKind::Pf, false, 2),
    };
    const LiveTally tally = tallyEvents(events);
    EXPECT_EQ(tally.period, 2);
    // The two fouls of period 1 are dropped when period 2 starts, so only event 4 counts here. The
    // player's own fouls run through the whole game: events 1 and 4 give player 3 two.
    EXPECT_EQ(tally.teamFoulsInPeriod, 1);
    EXPECT_EQ(tally.players.at(3).line.pf, 2);
    EXPECT_EQ(periodText(1), "1");
    EXPECT_EQ(periodText(4), "4");
    // Four periods are regular play, and later ones are numbered as overtime from 1: period 5 is
    // OT1.
    EXPECT_EQ(periodText(5), "OT1");
    EXPECT_EQ(periodText(6), "OT2");
}

// Undo takes the last event that counts, whoever's; redo puts back the undone run after the
// last event that counts, earliest first; a new event ends what can be redone.
TEST(LiveTally, UndoAndRedoTargets) {
    std::vector<GameEvent> events;
    // With no events both targets are empty, which is how the callers learn that there is nothing
    // to do.
    EXPECT_FALSE(undoTarget(events));
    EXPECT_FALSE(redoTarget(events));
    events = {eventOf(1, 3, EventKind::Fg2Made), eventOf(2, {}, EventKind::Opp3),
              eventOf(3, 4, EventKind::Ast)};
    // The result is the event's number, not its index, and the assist of player 4 is taken
    // although other players have earlier events.
    EXPECT_EQ(undoTarget(events), 3);
    EXPECT_FALSE(redoTarget(events));
    events[2].undone = true;
    EXPECT_EQ(undoTarget(events), 2);
    EXPECT_EQ(redoTarget(events), 3);
    events[1].undone = true;
    EXPECT_EQ(undoTarget(events), 1);
    EXPECT_EQ(redoTarget(events), 2);  // the last undone first: in order
    // With event 2 counting again, the undone run after it is event 3 alone.
    events[1].undone = false;
    EXPECT_EQ(redoTarget(events), 3);
    // A new event: the undone one before it cannot be redone.
    events[1].undone = true;
    events.push_back(eventOf(4, 3, EventKind::Stl));
    // Events 2 and 3 are still undone, but event 4 counts and comes after them, so the run at the
    // end of the list is empty.
    EXPECT_FALSE(redoTarget(events));
    EXPECT_EQ(undoTarget(events), 4);
}

TEST(LiveTally, EndLinesGiveGamesToPlayersWithEventsOrMarkedPlayed) {
    // Player 3 has a count and player 4 only a mark, so both get a line. Player 5's mark is taken
    // back, and player 8's one event is undone, so neither does. Player 6 is marked as not played
    // after a turnover and still gets a line, because a count outweighs the mark.
    const std::vector<GameEvent> events{
        eventOf(1, 3, EventKind::Fg2Made),   eventOf(2, 4, EventKind::Played),
        eventOf(3, 5, EventKind::Played),    eventOf(4, 5, EventKind::NotPlayed),
        eventOf(5, 6, EventKind::Tov),       eventOf(6, 6, EventKind::NotPlayed),
        eventOf(7, 8, EventKind::Ast, true), eventOf(8, {}, EventKind::Opp2),
    };
    const LiveTally tally = tallyEvents(events);
    EXPECT_TRUE(tally.players.at(4).played);
    // Taking the mark back leaves an entry in the tally with played false; it is endLines that
    // leaves such a player out.
    EXPECT_FALSE(tally.players.at(5).played);
    const std::vector<GameLine> lines = endLines(tally);
    // The lines come in order of player ID, and the size is asserted first because the indexes
    // below depend on it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].playerId, 3);
    EXPECT_EQ(lines[0].fg2m, 1);
    EXPECT_EQ(lines[1].playerId, 4);
    EXPECT_EQ(lines[1].points(), 0);
    EXPECT_EQ(lines[2].playerId, 6);
    EXPECT_EQ(lines[2].tov, 1);
    for (const GameLine& line : lines) EXPECT_EQ(line.games, 1);
}

TEST(PlayByPlay, LinesGiveOrderPeriodWhoWhatAndScore) {
    const std::vector<GameEvent> events{
        eventOf(1, 3, EventKind::Fg3Made),        eventOf(2, {}, EventKind::Opp2),
        eventOf(3, 3, EventKind::FtMade, true),   eventOf(4, {}, EventKind::Period, false, 2),
        eventOf(5, 9, EventKind::Dreb, false, 2),
    };
    // Player 9 has no name here, so the row of the rebound must show the number alone.
    const PlayerNames names{{3, "O'Brien, Pat"}};
    const std::vector<std::string> lines = playByPlay(events, names, "Owls");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "   1   1      3 O'Brien, Pat         three made          3-0");
    EXPECT_EQ(lines[1], "   2   1        Owls                 scores 2            3-2");
    // An undone event keeps its row and is marked, but the score stays 3-2 and doesn't become 4-2.
    EXPECT_EQ(lines[2], "   3   1      3 O'Brien, Pat         free throw made     3-2 (undone)");
    EXPECT_EQ(lines[3], "   4   2                             period 2 starts     3-2");
    EXPECT_EQ(lines[4], "   5   2      9                      defensive rebound   3-2");
    for (const std::string& line : lines) EXPECT_LE(line.size(), kPlayByPlayWidth);
    // The last lines alone, with the same scores.
    const std::vector<std::string> last = playByPlay(events, names, "Owls", 2);
    // Only two rows are returned, yet their score must include the events before them: 3-2, not
    // 0-0.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0], lines[3]);
    EXPECT_EQ(last[1], lines[4]);
    // An empty opponent name is replaced by a general word. Number, period and player ID with a
    // space fill the first 16 characters, so the name starts at index 16.
    EXPECT_EQ(playByPlay(events, names, "", 5)[1].substr(16, 8), "opponent");
}

}  // namespace
}  // namespace bsk
