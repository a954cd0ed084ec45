#pragma once
// The play-by-play of a live game: one line of text per event, in the order typed, as the
// live scorebook shows its last events and `game show --plays` prints them all. The game has
// no clock, so a line gives the order, the period, who, what, and the score after it; an
// undone event is marked and changes no score.

#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gamelog/game_types.h"

namespace bsk {

// The names the lines give the players, by ID, in code page 437 ("Last, First").
using PlayerNames = std::map<std::int32_t, std::string>;

// The longest line for scores below 1000, "(undone)" included.
inline constexpr std::size_t kPlayByPlayWidth = 73;
inline constexpr std::string_view kUndoneMark = "(undone)";

// The lines of events (in seq order), code page 437 bytes, at most kPlayByPlayWidth each:
//   "  12   2      3 O'Brien, Pat       two made           24-18"
//   "  13   2        Owls               scores 3           24-21 (undone)"
// opponent is the opponent's name in code page 437 (empty: "opponent"); a player missing from
// names is shown by ID alone. With last, only the lines of the last that many events.
std::vector<std::string> playByPlay(std::span<const GameEvent> events, const PlayerNames& names,
                                    std::string_view opponent,
                                    std::size_t last = std::numeric_limits<std::size_t>::max());

// What an event is, as the lines say it ("two made", "scores 3", "period 2 starts").
std::string eventText(const GameEvent& event);

}  // namespace bsk
