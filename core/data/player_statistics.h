#pragma once
// The derived statistics of one player record, for the player screen, the reports and the
// exports alike: per-game averages, success ratios, points and rebounds. Sums are wider than
// 16 bits so that large counts do not wrap; the counts taken are 64-bit so that the sums over a
// whole file fit too.

#include <cstdint>

#include "core/data/player_record.h"

namespace bsk {

// Inline: the reports and the exports form them for every player of a file.

// Points for each made shot of a category.
inline constexpr std::int32_t kFreeThrowPoints = 1;
inline constexpr std::int32_t kFieldGoalPoints = 2;
inline constexpr std::int32_t kThreePointerPoints = 3;

// count over the player's Games; 0 when Games is 0 or less.
inline float AVERAGE(const RecordBuffer& player, std::int64_t count) {
    const std::int16_t games = recordNumber(player, NumberField::Games);
    if (games <= 0) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(games);
}

inline float AVERAGE(const PlayerRecord& player, std::int64_t count) {
    return AVERAGE(player.bytes(), count);
}

// made over attempts; 0 when attempts is 0 or less.
inline float PERCENT(std::int64_t attempts, std::int64_t made) {
    if (attempts <= 0) return 0.0f;
    return static_cast<float>(made) / static_cast<float>(attempts);
}

// The points of made shots worth pointsEach.
inline std::int32_t shotPoints(std::int16_t made, std::int32_t pointsEach) {
    return std::int32_t{made} * pointsEach;
}

// 2 per field goal, 3 per three-pointer, 1 per free throw.
inline std::int32_t TOTALPOINTS(const RecordBuffer& player) {
    return shotPoints(recordNumber(player, NumberField::FGMade), kFieldGoalPoints) +
           shotPoints(recordNumber(player, NumberField::ThreeMade), kThreePointerPoints) +
           shotPoints(recordNumber(player, NumberField::FTMade), kFreeThrowPoints);
}

inline std::int32_t TOTALPOINTS(const PlayerRecord& player) {
    return TOTALPOINTS(player.bytes());
}

// Offensive and defensive rebounds.
inline std::int32_t TOTALREBOUNDS(const RecordBuffer& player) {
    return std::int32_t{recordNumber(player, NumberField::OffRebounds)} +
           recordNumber(player, NumberField::DefRebounds);
}

inline std::int32_t TOTALREBOUNDS(const PlayerRecord& player) {
    return TOTALREBOUNDS(player.bytes());
}

}  // namespace bsk
