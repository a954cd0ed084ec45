#pragma once
// Splits: the figures of the export, the leaders and the season page taken from the game log's
// lines of some games instead of the data file's totals. The games are those a GameFilter
// takes, and with lastGames each player's last lastGames lines among them; a player's figures
// are his lines there summed (games too), his names and team the data file's. A player without
// a line there is left out.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/data_file.h"
#include "core/data/player_walk.h"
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
// players without one are left out). The figures are the walk's own, made in place for each
// player. Throws DataFileError with step. A template: no wrapper between the walk and visit.
template <typename Visit>
void forEachPlayerFigures(DataFile& file, std::string_view teamSelection, std::string_view step,
                          const SplitTotals* split, Visit&& visit) {
    PlayerFigures figures;
    if (split == nullptr) {
        forEachPlayerInto(file, teamSelection, step, figures.record, [&](std::int16_t id) {
            setStoredFigureCounts(figures, id);
            visit(std::as_const(figures));
        });
        return;
    }
    // Only the records of the players with lines are read, in ID order, as the split is.
    std::vector<std::int32_t> ids;
    ids.reserve(split->size());
    for (const GameLine& line : *split) ids.push_back(line.playerId);
    auto line = split->begin();
    forEachListedPlayer(file, ids, teamSelection, step,
                        [&](std::int16_t id, const RecordBuffer& record) {
                            while (line->playerId != id) ++line;
                            figures.record = record;
                            setFigureCounts(figures, id, *line);
                            visit(std::as_const(figures));
                        });
}

}  // namespace bsk
