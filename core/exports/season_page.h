#pragma once
// The season page: one self-contained HTML document with the statistics of the selected
// players (three tables, the totals, inline SVG charts), sortable by a click on a column head.
// With a game log it also holds the games and the record, each player's game log and a chart of
// points over the games, and the totals' per-game figures are per team game. Every value and
// its text come from the export's figures.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/exports/player_export.h"
#include "core/exports/player_figures.h"
#include "core/exports/player_split.h"
#include "core/exports/season_standings.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// One team's totals on a league's page: its players' figures summed.
struct TeamTotals {
    std::string team;  // the players' team, UTF-8 without trailing blanks
    // With games in the logs, its games are the team's games (per game: per team game).
    PlayerFigures totals{};
    bool perTeamGame = false;
};

// What a league's page (several data files) holds besides the players.
struct LeaguePart {
    std::size_t files = 0;
    std::vector<TeamStanding> standings;  // from the applied games of every file's log
    std::vector<TeamTotals> teams;        // in the order of the teams' first players
};

// A player's line in one of the page's games.
struct PageGameLine {
    std::size_t game = 0;  // the game's index in the page's games
    GameLine line;
};

struct SeasonPage {
    std::optional<std::string> team;  // UTF-8 without trailing blanks; none: every player
    // The page's title (UTF-8); none: the team, or "All players".
    std::optional<std::string> title;
    DateTime date;
    std::vector<PlayerFigures> players;  // in ID order (a league's: file after file)
    // The sums over the players; with games, its games are the number of team games.
    PlayerFigures totals{};
    int minGames = 1;  // players with fewer games are not in the leader chart
    // The applied games of the page's team (every team's for all players) that the figures
    // come from, in date order; none without a game log.
    std::vector<GameSummary> games;
    // Each player's lines among those games in date order, as players (empty without a log).
    std::vector<std::vector<PageGameLine>> gameLogs;
    // A league's standings and team totals; none on a data file's own page.
    std::optional<LeaguePart> league;

    // The players are of more than one team (the charts then name each one's team).
    bool severalTeams() const;
};

struct SeasonPageOptions {
    int minGames = 1;
    const GameLog* log = nullptr;  // the data file's game log, when there is one
    std::optional<Split> split;    // the figures from the log's lines of these games
};

// A page with nothing read yet: its team (none for "ALL"), date and leader chart's games.
SeasonPage emptySeasonPage(std::string_view teamSelection, const DateTime& date, int minGames);

// The page of the players that teamSelection ("ALL" or the 20-cell team field) takes, dated
// date. Throws DataFileError when the data file cannot be read, GameLogError when the log
// cannot.
SeasonPage readSeasonPage(DataFile& file, std::string_view teamSelection, const DateTime& date,
                          const SeasonPageOptions& options = {});

// Writes the document to output in pieces.
void writeSeasonPage(const SeasonPage& page, const ExportOutput& output);
// The whole document at once.
std::string seasonPageHtml(const SeasonPage& page);

}  // namespace bsk
