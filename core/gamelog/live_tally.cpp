/*
 * Works out what a live game's events add up to, which event an undo or redo concerns, and the
 * player lines the game ends with. The functions keep no state: tallyEvents replays the whole
 * list, and endLines turns its result into rows for the totals. Undone events stay in the list and
 * are skipped in the replay, so undoing needs only a flag and no subtraction.
 */
#include "core/gamelog/live_tally.h"

namespace bsk {

namespace {

// Adds a player event that is a statistic to its line.
void addStatistic(GameLine& line, EventKind kind) {
    // A made shot counts as an attempt too, and two- and three-point shots are kept apart: Fg3Made
    // raises fg3m and fg3a and leaves fg2m and fg2a alone.
    switch (kind) {
        case EventKind::FtMade:
            ++line.ftm;
            ++line.fta;
            break;
        case EventKind::FtMissed:
            ++line.fta;
            break;
        case EventKind::Fg2Made:
            ++line.fg2m;
            ++line.fg2a;
            break;
        case EventKind::Fg2Missed:
            ++line.fg2a;
            break;
        case EventKind::Fg3Made:
            ++line.fg3m;
            ++line.fg3a;
            break;
        case EventKind::Fg3Missed:
            ++line.fg3a;
            break;
        case EventKind::Oreb:
            ++line.oreb;
            break;
        case EventKind::Dreb:
            ++line.dreb;
            break;
        case EventKind::Ast:
            ++line.ast;
            break;
        case EventKind::Stl:
            ++line.stl;
            break;
        case EventKind::Blk:
            ++line.blk;
            break;
        case EventKind::Pf:
            ++line.pf;
            break;
        case EventKind::Tov:
            ++line.tov;
            break;
        default:
            break;
    }
}

}  // namespace

bool isPlayerEvent(EventKind kind) {
    // Kinds not listed count as player events, so a new kind without a player has to be added
    // here.
    switch (kind) {
        case EventKind::Opp1:
        case EventKind::Opp2:
        case EventKind::Opp3:
        case EventKind::Period:
            return false;
        default:
            return true;
    }
}

std::int64_t eventPoints(EventKind kind) {
    switch (kind) {
        case EventKind::FtMade:
        case EventKind::Opp1:
            return 1;
        case EventKind::Fg2Made:
        case EventKind::Opp2:
            return 2;
        case EventKind::Fg3Made:
        case EventKind::Opp3:
            return 3;
        default:
            return 0;
    }
}

// A made free throw, a made three and an undone two-pointer give 4 team points.
LiveTally tallyEvents(std::span<const GameEvent> events) {
    LiveTally tally;
    for (const GameEvent& event : events) {
        if (event.undone) continue;
        switch (event.kind) {
            case EventKind::Opp1:
            case EventKind::Opp2:
            case EventKind::Opp3:
                tally.opponentPoints += eventPoints(event.kind);
                continue;
            case EventKind::Period:
                ++tally.period;
                // Fouls are counted per period. When the Period event is undone this reset is
                // skipped too, and the earlier period's fouls count again.
                tally.teamFoulsInPeriod = 0;
                continue;
            default:
                break;
        }
        if (!event.playerId) continue;
        // Creates the entry on first sight, even for NotPlayed, so being in the map does not mean
        // the player took part; endLines checks for that.
        LivePlayerLine& player = tally.players[*event.playerId];
        player.line.playerId = *event.playerId;
        if (event.kind == EventKind::Played) {
            player.played = true;
        } else if (event.kind == EventKind::NotPlayed) {
            player.played = false;
        } else {
            addStatistic(player.line, event.kind);
            // A later NotPlayed does not clear this, so a player with a statistic keeps a line at
            // the end.
            player.hasCountingStat = true;
            tally.teamPoints += eventPoints(event.kind);
            if (event.kind == EventKind::Pf) ++tally.teamFoulsInPeriod;
        }
    }
    return tally;
}

// The latest event still in force: with 1, 2 and an undone 3 it is 2.
std::optional<std::int32_t> undoTarget(std::span<const GameEvent> events) {
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (!event->undone) return event->seq;
    }
    return std::nullopt;
}

// Walks back over the undone events at the end of the list and gives the first of them, so
// repeated redos follow the order typed: with 2 and 3 undone after 1, it gives 2, then 3. If the
// last event is in force there is nothing to redo.
std::optional<std::int32_t> redoTarget(std::span<const GameEvent> events) {
    std::optional<std::int32_t> earliest;
    for (auto event = events.rbegin(); event != events.rend() && event->undone; ++event) {
        earliest = event->seq;
    }
    return earliest;
}

std::vector<GameLine> endLines(const LiveTally& tally) {
    std::vector<GameLine> lines;
    for (const auto& [id, player] : tally.players) {
        // Drops players whose only events were marks that ended in NotPlayed. One marked as played
        // without a statistic stays, with a game and zero counts.
        if (!player.hasCountingStat && !player.played) continue;
        GameLine line = player.line;
        line.playerId = id;
        line.games = 1;
        lines.push_back(line);
    }
    return lines;
}

std::string periodText(std::int32_t period) {
    if (period <= kRegulationPeriods) return std::to_string(period);
    // Overtimes count from 1 again: with four regulation periods, period 6 reads "OT2".
    return "OT" + std::to_string(period - kRegulationPeriods);
}

}  // namespace bsk
