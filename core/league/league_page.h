#pragma once
// The season page of a league: the players of every file (file after file, then by ID, each
// with its own file's ID), the standings from every file's game log, each team's totals and
// the leaders across the league, under a title.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/exports/season_page.h"
#include "core/league/league_files.h"

namespace bsk {

struct LeaguePageOptions {
    int minGames = 1;
    std::optional<Split> split{};        // the figures and the games from the logs' lines
    std::optional<std::string> title{};  // none: leagueTitle of the teams, or the team selected
};

// The page of the players of files that teamSelection takes, dated date. The standings count
// the applied games of every log (those of the split's games with a split; those of the team
// selected); a file without a log has no games. Throws LeagueError naming a file or a log that
// cannot be read.
SeasonPage readLeaguePage(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                          const DateTime& date, const LeaguePageOptions& options = {});

// The default title: the teams' names (those not blank) joined with ", "; "League" for none
// or more than three.
std::string leagueTitle(const std::vector<std::string>& teams);

}  // namespace bsk
