#pragma once
// The derived statistics of one player record: per-game averages, success ratios, points.
// Sums are wider than 16 bits so that large counts do not wrap.

#include <cstdint>

#include "common/player_record.h"

namespace bsk {

// count over the player's Games; 0 when Games is 0 or less.
float AVERAGE(const PlayerRecord& player, std::int32_t count);
// made over attempts; 0 when attempts is 0 or less.
float PERCENT(std::int32_t attempts, std::int32_t made);
// 2 per field goal, 3 per three-pointer, 1 per free throw.
std::int32_t TOTALPOINTS(const PlayerRecord& player);

}  // namespace bsk
