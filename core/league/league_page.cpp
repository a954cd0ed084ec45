/*
 * Assembles the season page of several files. readLeaguePage collects the players first, then the
 * games of the logs, and derives the standings, the team totals and the default title from those
 * two lists. Players and games must therefore be complete before teamTotals runs, and the title
 * comes last because it takes its names from the team totals.
 */
#include "core/league/league_page.h"

#include "base/cp437.h"
#include "base/text_format.h"
#include "core/data/team_selection.h"
#include "core/exports/season_games.h"
#include "core/league/league_reads.h"

namespace bsk {

namespace {

constexpr std::size_t kTitleTeams = 3;

// Each team's players summed, in the order of the teams' first players; per team game where
// the logs hold the team's games.
std::vector<TeamTotals> teamTotals(const std::vector<PlayerFigures>& players,
                                   const std::vector<GameSummary>& games) {
    std::vector<TeamTotals> teams;
    for (const PlayerFigures& player : players) {
        const std::string team = columnText(player, ExportColumn::Team);
        // A linear search over a vector keeps the teams in order of first appearance. insert
        // returns an iterator to the new element, so found stays valid even when the vector
        // reallocates.
        auto found = std::find_if(teams.begin(), teams.end(),
                                  [&team](const TeamTotals& each) { return each.team == team; });
        if (found == teams.end()) found = teams.insert(teams.end(), TeamTotals{.team = team});
        addFigures(found->totals, player);
    }
    for (TeamTotals& team : teams) {
        if (team.team.empty()) continue;
        if (const std::int64_t played = teamGames(games, team.team); played > 0) {
            // The sum so far counts player games: ten players with 20 games each give 200, where
            // the team played 20. A team without logged games keeps that sum and perTeamGame stays
            // unset.
            team.totals.games = played;
            team.perTeamGame = true;
        }
    }
    return teams;
}

}  // namespace

std::string leagueTitle(const std::vector<std::string>& teams) {
    std::vector<std::string_view> named;
    for (const std::string& team : teams) {
        if (!team.empty()) named.push_back(team);
    }
    // Blank names are dropped before counting, so three named teams and a blank one are still
    // listed; a fourth name gives "League".
    if (named.empty() || named.size() > kTitleTeams) return "League";
    std::string title;
    for (const std::string_view team : named) {
        if (!title.empty()) title += ", ";
        title += team;
    }
    return title;
}

SeasonPage readLeaguePage(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                          const DateTime& date, const LeaguePageOptions& options) {
    SeasonPage page = emptySeasonPage(teamSelection, date, options.minGames);
    std::optional<std::vector<SplitTotals>> splits;
    // Holds one entry per file in the order of files, which lets the loop below pick a file's
    // split by the same index.
    if (options.split) splits = leagueSplitTotals(files, *options.split);
    for (std::size_t index = 0; index < files.size(); ++index) {
        try {
            forEachPlayerFigures(*files[index].file, teamSelection, "EXPORT",
                                 splits ? &(*splits)[index] : nullptr,
                                 [&page](const PlayerFigures& figures) {
                                     page.players.push_back(figures);
                                     addFigures(page.totals, figures);
                                 });
        } catch (const DataFileError& error) {
            failOnLeagueFile(files[index], error.status);
        }
    }
    GameFilter filter = options.split ? options.split->games : GameFilter{};
    // Replaces whatever team the split's own filter had, so the games follow the team of the page.
    filter.team = page.team;
    std::vector<GameSummary> games;
    for (std::vector<GameSummary>& fileGames : leagueGames(files, filter)) {
        for (GameSummary& game : fileGames) games.push_back(std::move(game));
    }
    LeaguePart league{.files = files.size(), .standings = standingsOf(games), .teams = {}};
    league.teams = teamTotals(page.players, games);
    // A given title wins, even with a team selected. With a team and no given title, the page
    // keeps the title emptySeasonPage left it with.
    if (options.title) {
        page.title = options.title;
    } else if (!page.team) {
        std::vector<std::string> names;
        for (const TeamTotals& team : league.teams) names.push_back(team.team);
        page.title = leagueTitle(names);
    }
    page.league = std::move(league);
    return page;
}

}  // namespace bsk
