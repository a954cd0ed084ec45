#pragma once
// The words of a live game's play-by-play: what an event was, and the name of its period.

#include <cstdint>
#include <string>

#include "core/gamelog/game_types.h"

namespace bsk {

// "Q1" to "Q4", then "OT1", "OT2", ...
std::string periodName(std::int32_t period);

// What the event was: "free throw made", "3-pointer missed", "opponent 2 points", "Q2 begins"...
std::string eventText(const GameEvent& event);

}  // namespace bsk
