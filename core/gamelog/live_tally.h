#pragma once
// What a live game's events add up to: each player's running line, the score, the period and
// the team's fouls in it, and which event an undo or a redo takes. Only the events that count
// (not undone) count anywhere.
//
// Undo takes back the last event that counts, whoever's it is. Redo puts back the undone
// events after the last event that counts, the earliest first, so that a run of undos is
// redone in order. A new event ends what can be redone: the log deletes that undone run as it
// appends the event (GameLog::appendEvent), so an undo after it and a redo give back the new
// event, never one from before it. Both follow from the events alone, so they survive a
// resume.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/gamelog/game_types.h"

namespace bsk {

inline constexpr std::int32_t kDefaultFoulLimit = 5;
inline constexpr std::int32_t kRegulationPeriods = 4;

// A player's running line in a live game.
struct LivePlayerLine {
    GameLine line;                 // games is 0 here; the end gives 1 (endLines)
    bool played = false;           // marked as played (Space), as the marks now stand
    bool hasCountingStat = false;  // any event that counts besides the played marks
};

struct LiveTally {
    std::map<std::int32_t, LivePlayerLine> players;  // only players with events
    std::int64_t teamPoints = 0;
    std::int64_t opponentPoints = 0;
    std::int32_t period = 1;  // 1-4, then 5 for OT1...
    std::int64_t teamFoulsInPeriod = 0;
};

// Adds up events (in seq order).
LiveTally tallyEvents(std::span<const GameEvent> events);

// The seq an undo takes back, or nothing when no event counts.
std::optional<std::int32_t> undoTarget(std::span<const GameEvent> events);
// The seq a redo puts back, or nothing when nothing can be redone.
std::optional<std::int32_t> redoTarget(std::span<const GameEvent> events);

// True when kind is one of a player's events.
bool isPlayerEvent(EventKind kind);
// The points an event scores (for the team or, for opp_N, the opponent).
std::int64_t eventPoints(EventKind kind);

// The lines the end puts into the totals: a player with an event that counts, or marked as
// played, gets games 1; one line per such player in ID order.
std::vector<GameLine> endLines(const LiveTally& tally);

// "1" to "4", then "OT1", "OT2"...
std::string periodText(std::int32_t period);

}  // namespace bsk
