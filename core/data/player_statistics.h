#pragma once
// The derived statistics of one player record: per-game averages, success ratios, points.
// Sums are wider than 16 bits so that large counts do not wrap; the counts taken are 64-bit
// so that the sums over a whole file fit too.

#include <cstdint>

#include "core/data/player_record.h"

namespace bsk {

// Inline: the reports form them for every player of a file.

// count over the player's Games; 0 when Games is 0 or less.
inline float AVERAGE(const PlayerRecord& player, std::int64_t count) {
    const std::int16_t games = player.number(NumberField::Games);
    if (games <= 0) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(games);
}

// made over attempts; 0 when attempts is 0 or less.
inline float PERCENT(std::int64_t attempts, std::int64_t made) {
    if (attempts <= 0) return 0.0f;
    return static_cast<float>(made) / static_cast<float>(attempts);
}

// 2 per field goal, 3 per three-pointer, 1 per free throw.
inline std::int32_t TOTALPOINTS(const PlayerRecord& player) {
    return 2 * std::int32_t{player.number(NumberField::FGMade)} +
           3 * std::int32_t{player.number(NumberField::ThreeMade)} +
           std::int32_t{player.number(NumberField::FTMade)};
}

}  // namespace bsk
