#include "core/exports/player_split.h"

#include <algorithm>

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
    // Both in ID order: the split's line of each player is found by walking along.
    auto line = split->begin();
    forEachPlayer(file, teamSelection, step, [&](std::int16_t id, const RecordBuffer& record) {
        line = std::lower_bound(
            line, split->end(), id,
            [](const GameLine& each, std::int32_t wanted) { return each.playerId < wanted; });
        if (line != split->end() && line->playerId == id) visit(playerFigures(id, record, *line));
    });
}

}  // namespace bsk
