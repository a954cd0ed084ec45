#pragma once
// Careers over several season files: each player's counts summed over the files, players
// matched by last and first name (ASCII case and trailing blanks ignored), with the number of
// seasons in which the player has games above 0.

#include <string>
#include <vector>

#include "core/exports/player_export.h"
#include "core/exports/player_figures.h"
#include "core/league/league_files.h"

namespace bsk {

struct CareerPlayer {
    // The summed counts; the record (names, team) is the player's in the last file that holds
    // the player. The ID is not a career's: it differs from file to file.
    PlayerFigures totals;
    int seasons = 0;
};

// The careers of the players of files, in the order of their first appearance (file after
// file, then by ID). Two players of one name in one file throw LeagueError naming the file
// and their IDs.
std::vector<CareerPlayer> readCareers(const std::vector<LeagueFile>& files);

// The columns of a career's CSV and JSON: last_name, first_name, team, seasons, then every
// numeric column of the export but the ID.
// Csv: a header line and a row per player, CR LF; Json: an array of objects with those keys;
// Html is not a career's format.
void writeCareers(const std::vector<CareerPlayer>& careers, ExportFormat format,
                  const ExportOutput& output);

// The text table: name, team, seasons, games, points and the per-game figures, the shooting
// percentages.
std::string careerTable(const std::vector<CareerPlayer>& careers);

}  // namespace bsk
