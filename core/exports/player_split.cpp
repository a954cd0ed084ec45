#include "core/exports/player_split.h"

namespace bsk {

SplitTotals splitTotals(const GameLog& log, const Split& split) {
    GameFilter games = split.games;
    games.team.reset();
    return log.splitTotals(games, split.lastGames);
}

}  // namespace bsk
