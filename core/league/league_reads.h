#pragma once
// What the reading jobs take from a league's files together: the export (the column file first
// when there are several files), the leaders across the league and the teams of every file.

#include <string_view>
#include <vector>

#include "core/data/team_list.h"
#include "core/exports/leaders.h"
#include "core/exports/player_export.h"
#include "core/exports/player_split.h"
#include "core/gamelog/game_log.h"
#include "core/league/league_files.h"

namespace bsk {

// The split totals of each file from its game log, in the files' order. Throws LeagueError
// naming a log that is missing or cannot be read.
std::vector<SplitTotals> leagueSplitTotals(const std::vector<LeagueFile>& files,
                                           const Split& split);

// The applied games of each file's log that filter takes, in the files' order (none for a file
// without a log). Throws LeagueError naming a log that cannot be read.
std::vector<std::vector<GameSummary>> leagueGames(const std::vector<LeagueFile>& files,
                                                  const GameFilter& filter);

// The export of the players of files that teamSelection takes, streamed file after file, with
// splits (one per file) their figures from the logs. Throws LeagueError naming a file that
// cannot be read.
void writeLeagueExport(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                       ExportFormat format, const ExportOutput& output,
                       const std::vector<SplitTotals>* splits = nullptr);

// The leaders across the files (ties in the order of the files, then by ID), each with its
// file's name when there are several files. Throws LeagueError.
std::vector<Leader> findLeagueLeaders(const std::vector<LeagueFile>& files,
                                      std::string_view teamSelection, const LeaderOptions& options,
                                      const std::vector<SplitTotals>* splits = nullptr);

// Every team of the files with its number of players, in the order of first appearance.
// Throws LeagueError.
std::vector<TeamCount> leagueTeams(const std::vector<LeagueFile>& files);

}  // namespace bsk
