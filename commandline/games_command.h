#pragma once
// games: the applied games of the game log in date order, then each team's record.

#include <optional>
#include <string>

#include "commandline/command.h"

namespace bsk {

struct GamesOptions {
    std::optional<std::string> team;
    std::string format = "text";  // text, csv or json
};

void setUpGames(CLI::App& command, GamesOptions& options);

// The games on standard output. A --team that no player is on fails (exit 1, nothing
// written); a missing log holds no games.
int runGames(const GamesOptions& options, const Context& context);

}  // namespace bsk
