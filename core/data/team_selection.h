#pragma once
// TeamSelection as the Team Selection Screen sets it, and the players it selects. The screen,
// the reports and the command line's jobs share these rules.

#include <cstddef>
#include <string>
#include <string_view>

namespace bsk {

inline constexpr std::size_t kTeamFieldCells = 20;
inline constexpr std::string_view kAllTeams = "ALL";

// The selection for the text of the team field (its 20 cells, blank-filled): "ALL" when the
// field is blank or holds ALL alone from its first cell, otherwise the 20 cells as they are.
std::string teamSelectionFromField(std::string_view field);

// True when the selection takes the player whose stored team is team: "ALL" takes every
// player, any other selection the players whose team is exactly the selection.
inline bool teamSelected(std::string_view selection, std::string_view team) {
    return selection == kAllTeams || selection == team;
}

}  // namespace bsk
