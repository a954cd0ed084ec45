#pragma once
// Splits: the figures of the export, the leaders and the season page taken from the game log's
// lines of some games instead of the data file's totals. The games are those a GameFilter
// takes, and with lastGames each player's last lastGames lines among them; a player's figures
// are his lines there summed (games too), his names and team the data file's. A player without
// a line there is left out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"
#include "core/exports/player_figures.h"
#include "core/gamelog/game_log.h"

namespace bsk {

struct Split {
    GameFilter games{};  // its team is not used: --team selects the players
    std::optional<std::int64_t> lastGames{};
};

// Each player's lines of a split summed, in player ID order (GameLog::splitTotals).
using SplitTotals = std::vector<GameLine>;

SplitTotals splitTotals(const GameLog& log, const Split& split);
// The split's lines with their games (GameLog::splitLines); totalsOf gives their totals.
SplitLines splitLines(const GameLog& log, const Split& split);

// Calls visit with the figures of each player that teamSelection takes, in record order (the
// players walk): from the stored counts, or with split from the player's summed lines (the
// players without one are left out). Throws DataFileError with step.
void forEachPlayerFigures(DataFile& file, std::string_view teamSelection, std::string_view step,
                          const SplitTotals* split,
                          const std::function<void(const PlayerFigures&)>& visit);

}  // namespace bsk
