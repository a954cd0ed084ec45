#include "core/exports/player_split.h"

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

}  // namespace bsk
