#pragma once
// games: the applied games of the game log (or of a league's logs) in date order, then each
// team's record.

#include <optional>
#include <string>
#include <vector>

#include "commandline/command.h"

namespace bsk {

struct GamesOptions {
    std::optional<std::string> team;
    std::string format = "text";    // text, csv or json
    std::vector<std::string> data;  // --data: the league's files, in the order given
};

void setUpGames(CLI::App& command, GamesOptions& options);

// The games on standard output. A --team that no player is on fails (exit 1, nothing
// written); a missing log holds no games. With --data, the games of every file's log, file
// after file, a file column first when there are several files.
int runGames(const GamesOptions& options, const Context& context);

}  // namespace bsk
