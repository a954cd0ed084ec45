#pragma once
// What an import of games makes in the game log: the rows become one game of one team, its
// lines what the rows added to each player's totals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gamelog/game_types.h"

namespace bsk {

// The game's details from the command line.
struct GameDetails {
    std::string date;        // YYYY-MM-DD (local)
    std::string opponent{};  // UTF-8, empty when not known
    std::optional<GameSite> site{};
    std::optional<std::int64_t> opponentScore{};
    GameKind kind = GameKind::Regular;
};

struct ImportedGame {
    std::vector<GameLine> lines;  // in ID order
    std::string team;             // UTF-8 without trailing blanks
    bool severalTeams = false;
};

// The lines of the game that turned content (a data file's bytes) into newContent: for each
// player whose record changed, what was added to it (the rows of a player summed, games
// included), with the players' team.
ImportedGame importedGame(std::string_view content, std::string_view newContent);

// The game as the log records it, from source (the CSV file's name as given).
Game gameOf(const ImportedGame& imported, const GameDetails& details, std::string source);

}  // namespace bsk
