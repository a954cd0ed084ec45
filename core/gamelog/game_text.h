#pragma once
// The one-line account of a game that a change of the totals prints when it is done:
//   "game 8: 2026-12-19 vs Lincoln Lions (home), 9 players, 61-54 W"
// ("at" for an away game; what is not known is left out: "game 9: 2026-12-20, 8 players,
// 57 points").

#include <string>

#include "core/gamelog/game_types.h"

namespace bsk {

// The line without its line end; the names as stored (UTF-8), control characters shown as
// '?', so that no stored byte acts on a terminal.
std::string gameDoneLine(const GameSummary& summary);

}  // namespace bsk
