#include "core/exports/player_split.h"

#include <vector>

#include "core/data/player_walk.h"

namespace bsk {

namespace {

// The split's games: its team is not one of the games' (--team selects the players).
GameFilter gamesOf(const Split& split) {
    GameFilter games = split.games;
    games.team.reset();
    return games;
}

}  // namespace

SplitTotals splitTotals(const GameLog& log, const Split& split) {
    return log.splitTotals(gamesOf(split), split.lastGames);
}

SplitLines splitLines(const GameLog& log, const Split& split) {
    return log.splitLines(gamesOf(split), split.lastGames);
}

void forEachPlayerFigures(DataFile& file, std::string_view teamSelection, std::string_view step,
                          const SplitTotals* split,
                          const std::function<void(const PlayerFigures&)>& visit) {
    if (split == nullptr) {
        forEachPlayer(file, teamSelection, step, [&](std::int16_t id, const RecordBuffer& record) {
            visit(playerFigures(id, record));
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
                            visit(playerFigures(id, record, *line));
                        });
}

}  // namespace bsk
