/*
 * Computes a player's figures from the stored counts, with ratios as fractions: 3 made of 4 gives
 * 0.75, not 75.
 */
#include "common/player_statistics.h"

namespace bsk {

float AVERAGE(const PlayerRecord& player, std::int32_t count) {
    const std::int16_t games = player.number(NumberField::Games);
    if (games <= 0) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(games);
}

float PERCENT(std::int32_t attempts, std::int32_t made) {
    if (attempts <= 0) return 0.0f;
    return static_cast<float>(made) / static_cast<float>(attempts);
}

std::int32_t TOTALPOINTS(const PlayerRecord& player) {
    // 5, 2 and 4 made give 10 + 6 + 4 = 20; a three also counted in FGMade would add five.
    return 2 * std::int32_t{player.number(NumberField::FGMade)} +
           3 * std::int32_t{player.number(NumberField::ThreeMade)} +
           std::int32_t{player.number(NumberField::FTMade)};
}

}  // namespace bsk
