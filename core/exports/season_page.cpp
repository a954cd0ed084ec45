/*
 * Gathers a season page's data and writes it as one self-contained HTML document with inline
 * style, script and charts. Reading comes first: the players' figures are collected and summed,
 * then the game log's lines are matched to those players and the games renumbered for the page.
 * Writing then only reads the finished SeasonPage and appends section after section to a
 * PendingOutput, marking the end of each table row on the way. Sections that need players or games
 * are left out when there are none. One set of column heads and one cell routine serve the player
 * tables, their totals and the team totals, so a column looks the same in each.
 */
#include "core/exports/season_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>

#include "base/cp437.h"
#include "base/text_format.h"
#include "core/data/team_selection.h"
#include "core/exports/html_text.h"
#include "core/exports/season_charts.h"
#include "core/exports/season_games.h"
#include "core/exports/season_page_assets.h"
#include "core/gamelog/game_views.h"

namespace bsk {

namespace {

using Column = ExportColumn;

// Both texts are escaped by appendHead when written, so they may hold any characters.
struct ColumnHead {
    std::string_view label;
    std::string_view meaning;  // the head's title
};

// Indexed by ExportColumn.
constexpr std::array<ColumnHead, kExportColumns.size()> kHeads{{
    {"ID", "player ID"},
    {"Last name", "last name"},
    {"First name", "first name"},
    {"Team", "team"},
    {"G", "games played"},
    {"FTM", "free throws made"},
    {"FTA", "free throws attempted"},
    {"FT%", "free throws made per attempt"},
    {"2PM", "two-point field goals made"},
    {"2PA", "two-point field goals attempted"},
    {"2P%", "two-point field goals made per attempt"},
    {"3PM", "three-point field goals made"},
    {"3PA", "three-point field goals attempted"},
    {"3P%", "three-point field goals made per attempt"},
    {"FGM", "field goals made (two and three points)"},
    {"FGA", "field goals attempted (two and three points)"},
    {"FG%", "field goals made per attempt"},
    {"eFG%", "effective field-goal percentage: (FGM + 0.5 3PM) / FGA"},
    {"TS%", "true shooting percentage: PTS / (2 (FGA + 0.44 FTA))"},
    {"OREB", "offensive rebounds"},
    {"DREB", "defensive rebounds"},
    {"REB", "rebounds"},
    {"AST", "assists"},
    {"STL", "steals"},
    {"BLK", "blocks"},
    {"PF", "personal fouls"},
    {"TOV", "turnovers"},
    {"AST/TOV", "assists per turnover"},
    {"PTS", "points"},
    {"PPG", "points per game"},
    {"RPG", "rebounds per game"},
    {"APG", "assists per game"},
    {"Comments", "comments"},
}};

// The columns that name the player, at the start of every table.
constexpr std::array kPlayerColumns{Column::Id, Column::LastName, Column::FirstName, Column::Team};
// Some columns, such as games and rebounds, stand in more than one list; each table is complete by
// itself, and appendCell derives the text from the same figures.
constexpr std::array kOffensiveColumns{
    Column::Games,  Column::Ftm,    Column::Fta,   Column::FtPct,  Column::Fg2m, Column::Fg2a,
    Column::Fg2Pct, Column::Fg3m,   Column::Fg3a,  Column::Fg3Pct, Column::Fgm,  Column::Fga,
    Column::FgPct,  Column::EfgPct, Column::TsPct, Column::Oreb,   Column::Ast,
};
constexpr std::array kDefensiveColumns{Column::Games, Column::Blk, Column::Stl, Column::Dreb,
                                       Column::Oreb,  Column::Reb, Column::Rpg};
constexpr std::array kPersonalColumns{Column::Games,  Column::Pf,  Column::Tov, Column::Ast,
                                      Column::AstTov, Column::Apg, Column::Reb, Column::Rpg,
                                      Column::Pts,    Column::Ppg};

// Describes one of the player tables. appendTable writes id and title unescaped, so they must stay
// free of characters that HTML treats specially.
struct TableGroup {
    std::string_view id;
    std::string_view title;
    // Only a view: the array behind it has to outlive the group, as the constant arrays above do.
    std::span<const Column> columns;  // after the player columns
};

// The tables appear on the page in this order.
constexpr std::array<TableGroup, 3> kGroups{{
    {"offensive", "Offensive statistics", kOffensiveColumns},
    {"defensive", "Defensive statistics", kDefensiveColumns},
    {"personal", "Personal statistics", kPersonalColumns},
}};

constexpr std::string_view kDash = "\u2013";
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

// Only decides whether a head gets the number class; appendCell asks for the column's kind itself,
// because it also tells whole numbers from the rest.
bool isNumber(Column column) {
    return columnInfo(column).kind != ColumnKind::Text;
}

// Meant for 0 to 99: 7 gives 07, and hundreds are dropped, so 107 would give 07 as well. A
// negative value would not give digits.
void appendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// <time datetime="2026-12-21">21 December 2026</time>
void appendDate(std::string& out, const DateTime& date) {
    // A month outside 1 to 12 becomes January, which keeps the index into kMonths within the array
    // and makes the attribute and the visible text agree.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    out += "<time datetime=\"";
    out += std::to_string(date.year);
    out += '-';
    appendTwoDigits(out, month);
    out += '-';
    appendTwoDigits(out, date.day);
    out += "\">";
    out += std::to_string(date.day);
    out += ' ';
    out += kMonths[static_cast<std::size_t>(month - 1)];
    out += ' ';
    out += std::to_string(date.year);
    out += "</time>";
}

// The exact value for sorting, in the shortest text that reads back as the same double.
void appendSortValue(std::string& out, double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not looked at.
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

// The column's kind decides the cell: text is escaped, whole numbers go in as they are, and other
// figures carry their exact value beside the shown text. A figure without a value, such as a
// percentage with no attempts, becomes a dash.
void appendCell(std::string& out, Column column, const PlayerFigures& figures) {
    const ColumnInfo& info = columnInfo(column);
    if (info.kind == ColumnKind::Text) {
        out += "<td>";
        appendHtmlEscaped(out, columnText(figures, column));
    } else if (info.kind == ColumnKind::Whole) {
        // Numbers are aligned by the style sheet, column by column, to keep the page small.
        out += "<td>";
        appendColumnText(out, figures, column);
    } else if (const std::optional<double> value = numericValue(figures, column)) {
        // The attribute holds the full double, so sorting by it does not depend on how
        // appendColumnText rounds: 0.33333 and 0.33334 stay distinct even if they are shown alike.
        out += "<td data-v=\"";
        appendSortValue(out, *value);
        out += "\">";
        appendColumnText(out, figures, column);
    } else {
        // No data-v is written here, which is how an undefined figure differs from a true 0.
        out += "<td class=\"none\">";
        out += kDash;
    }
    out += "</td>";
}

void appendHead(std::string& out, Column column) {
    // The enum value is the index, so kHeads must keep the order of ExportColumn. A list that is
    // too short would still compile and leave its last heads blank.
    const ColumnHead& head = kHeads[static_cast<std::size_t>(column)];
    out += "<th scope=\"col\"";
    if (isNumber(column)) out += " class=\"n\"";
    // Concerns the player tables only, since kTeamColumns has no ID column. It holds as long as
    // page.players is in ascending ID order, which readGames relies on too.
    if (column == Column::Id) out += " aria-sort=\"ascending\"";  // the page's own order
    out += " title=\"";
    appendHtmlEscaped(out, head.meaning);
    out += "\">";
    appendHtmlEscaped(out, head.label);
    out += "</th>";
}

// Heads, rows and totals all walk the same column lists, which keeps them aligned; adding a column
// to a group's list is enough to add it everywhere in that table.
void appendTable(PendingOutput& output, const SeasonPage& page, const TableGroup& group) {
    std::string& out = output.text();
    out += "<section id=\"";
    out += group.id;
    out += "\">\n<h2>";
    out += group.title;
    out += "</h2>\n<div class=\"scroll\">\n<table class=\"stats\">\n<thead><tr>";
    for (const Column column : kPlayerColumns) appendHead(out, column);
    for (const Column column : group.columns) appendHead(out, column);
    out += "</tr></thead>\n<tbody>\n";
    for (const PlayerFigures& player : page.players) {
        out += "<tr>";
        for (const Column column : kPlayerColumns) appendCell(out, column, player);
        for (const Column column : group.columns) appendCell(out, column, player);
        out += "</tr>\n";
        // Called only after a complete row, so a row is never split at this point.
        output.endRow();
    }
    out += "</tbody>\n<tfoot><tr><th scope=\"row\" colspan=\"";
    // The Totals head spans the columns that name a player, so the first total lands under the
    // group's first column.
    out += std::to_string(kPlayerColumns.size());
    // With games, G is the number of team games and the per-game figures are per team game.
    if (!page.games.empty()) out += "\" title=\"G: team games; per game: per team game";
    // The quote closes whichever attribute is still open: colspan on a page without games, or the
    // title added just above when there are games.
    out += "\">Totals</th>";
    // The totals go through appendCell like any player, so percentages and per-game figures come
    // from the summed counts and the totals' own G rather than from averaging the rows.
    for (const Column column : group.columns) appendCell(out, column, page.totals);
    out += "</tr></tfoot>\n</table>\n</div>\n</section>\n";
}

// The columns of a team's totals, after its name.
constexpr std::array kTeamColumns{
    Column::Games,  Column::Pts, Column::Ppg, Column::Reb,   Column::Rpg,    Column::Ast,
    Column::Apg,    Column::Fgm, Column::Fga, Column::FgPct, Column::Fg3m,   Column::Fg3a,
    Column::Fg3Pct, Column::Ftm, Column::Fta, Column::FtPct, Column::Oreb,   Column::Dreb,
    Column::Stl,    Column::Blk, Column::Pf,  Column::Tov,   Column::AstTov,
};

// Takes the league's teams in the order given. The team's name is a cell of its own in front,
// because kTeamColumns does not include it.
void appendTeamTotals(std::string& out, const LeaguePart& league) {
    out +=
        "<section id=\"team-totals\">\n<h2>Team totals</h2>\n<div class=\"scroll\">\n"
        "<table class=\"team-totals sortable\">\n<thead><tr>"
        "<th scope=\"col\" title=\"team\">Team</th>";
    for (const Column column : kTeamColumns) appendHead(out, column);
    out += "</tr></thead>\n<tbody>\n";
    for (const TeamTotals& team : league.teams) {
        out += "<tr><td";
        // Set row by row, since one table can hold teams counted by team games next to teams
        // counted by their players' games.
        if (team.perTeamGame) out += " title=\"G: team games; per game: per team game\"";
        out += '>';
        appendHtmlEscaped(out, team.team.empty() ? "(no team)" : team.team);
        out += "</td>";
        for (const Column column : kTeamColumns) appendCell(out, column, team.totals);
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
    // The note explains a mix of two ways of counting, so it is written only if at least one team
    // is counted by team games.
    if (std::any_of(league.teams.begin(), league.teams.end(),
                    [](const TeamTotals& team) { return team.perTeamGame; })) {
        out +=
            "<p class=\"note\">G: the team's games in the game logs, the per-game figures per "
            "team game; for a team without games there, G and the per-game figures are its "
            "players' games.</p>\n";
    }
    out += "</section>\n";
}

}  // namespace

namespace {

// The game log's part of the page: each player's lines among the split's games (his last
// lastGames of them with --last), the games that hold them, and the totals per team game.
void readGames(SeasonPage& page, SplitLines& split) {
    // Each page player's lines in the split, when he has any.
    std::vector<const SplitLines::Player*> linesOf(page.players.size(), nullptr);
    // Both lists must be in ascending order of ID, since the search never goes back. With page
    // players 3, 7 and 9 and split players 3 and 9, the search for 7 stops at 9 without a match,
    // and the search for 9 starts there and finds it.
    auto player = split.players.begin();
    for (std::size_t index = 0; index < page.players.size(); ++index) {
        const std::int32_t id = page.players[index].id;
        player = std::lower_bound(player, split.players.end(), id,
                                  [](const SplitLines::Player& each, std::int32_t wanted) {
                                      return each.playerId < wanted;
                                  });
        // Points into split.players, so that list must not change while linesOf is in use. Only
        // split.games is moved from below.
        if (player != split.players.end() && player->playerId == id) linesOf[index] = &*player;
    }
    // Each of the split's games' place among the page's: the games a player of the page has a
    // line in.
    constexpr std::size_t kNotShown = static_cast<std::size_t>(-1);
    std::vector<std::size_t> placeOf(split.games.size(), kNotShown);
    for (const SplitLines::Player* lines : linesOf) {
        if (lines == nullptr) continue;
        // The 0 is just a mark that the game is shown; the loop below replaces it with the real
        // place.
        for (const auto& [game, line] : lines->lines) placeOf[game] = 0;
    }
    for (std::size_t game = 0; game < split.games.size(); ++game) {
        if (placeOf[game] == kNotShown) continue;
        // Numbers the marked games in the split's order. If games 0, 2 and 3 of four are marked,
        // their places become 0, 1 and 2, and game 1 stays at kNotShown.
        placeOf[game] = page.games.size();
        // Moves the game out, so split.games must not be read after this loop.
        page.games.push_back(std::move(split.games[game]));
    }
    // Sized for all players, also those without lines, because appendGameLogs looks up the logs by
    // the player's index.
    page.gameLogs.resize(page.players.size());
    for (std::size_t index = 0; index < page.players.size(); ++index) {
        if (linesOf[index] == nullptr) continue;
        std::vector<PageGameLine>& lines = page.gameLogs[index];
        lines.reserve(linesOf[index]->lines.size());
        for (const auto& [game, line] : linesOf[index]->lines) {
            // The place is a real one here: the first pass marked each game that occurs in these
            // same lines.
            lines.push_back({placeOf[game], line});
        }
    }
    // Without games the totals keep the G that came from adding up the players' figures.
    if (page.games.empty()) return;
    // A team's page counts its own games (a player who changed teams brings others).
    const std::int64_t own = page.team ? teamGames(page.games, *page.team) : 0;
    // On a team's page with 23 games, 3 of them brought by a player from another team, G is 20.
    // When none of the games carries the team's name, or the page is not a team's, all the page's
    // games count.
    page.totals.games = own > 0 ? own : static_cast<std::int64_t>(page.games.size());
}

}  // namespace

bool SeasonPage::severalTeams() const {
    // Comparing each player with the first is enough to find a second team. With no players the
    // lambda never runs, so front() is not called on an empty list.
    return std::any_of(players.begin(), players.end(), [this](const PlayerFigures& player) {
        return storedText(player, ExportColumn::Team) !=
               storedText(players.front(), ExportColumn::Team);
    });
}

// Sets only what does not depend on the data file; readSeasonPage starts from it and adds players,
// totals and games.
SeasonPage emptySeasonPage(std::string_view teamSelection, const DateTime& date, int minGames) {
    SeasonPage page;
    page.team = loggedTeamOf(teamSelection);
    page.date = date;
    page.minGames = minGames;
    return page;
}

SeasonPage readSeasonPage(DataFile& file, std::string_view teamSelection, const DateTime& date,
                          const SeasonPageOptions& options) {
    SeasonPage page = emptySeasonPage(teamSelection, date, options.minGames);
    // A log that is not given and one that does not exist are treated alike: the page then has no
    // games and no game logs.
    const bool withLog = options.log != nullptr && options.log->exists();
    // Without a split a default one is used, just to read the lines for the game logs; the figures
    // are limited to the split's games only if options.split is set, as the call below shows.
    const Split split = options.split.value_or(Split{});
    // The players with lines among the split's games: the figures with a split, and whose game
    // logs there are.
    SplitLines lines = withLog ? splitLines(*options.log, split) : SplitLines{};
    // Kept in a local because forEachPlayerFigures gets its address; it has to last until that
    // call returns.
    const SplitTotals withLines = totalsOf(lines);
    forEachPlayerFigures(file, teamSelection, "EXPORT", options.split ? &withLines : nullptr,
                         [&page](const PlayerFigures& figures) {
                             page.players.push_back(figures);
                             addFigures(page.totals, figures);
                         });
    // Must follow the loop over the players: readGames matches lines to page.players and
    // overwrites the G of totals that addFigures has built up.
    if (withLog) readGames(page, lines);
    return page;
}

void writeSeasonPage(const SeasonPage& page, const ExportOutput& output) {
    // An explicit title wins over the team's name, and a page with neither is headed "All
    // players". The text is unescaped here and is escaped at both places it is written.
    const std::string title = page.title ? *page.title : page.team ? *page.team : "All players";
    PendingOutput pageOutput(output);
    std::string& out = pageOutput.text();
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        // Nothing may be fetched: the policy refuses every request, and the empty icon keeps
        // a browser from asking the web host for /favicon.ico.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">\n"
        "<link rel=\"icon\" href=\"data:,\">\n<title>";
    appendHtmlEscaped(out, title);
    out += ": season statistics</title>\n<style>";
    // Style and script go in unescaped and inline, which the policy above allows; fetching either
    // from elsewhere would be refused by it.
    out += kSeasonPageStyle;
    out += "</style>\n</head>\n<body>\n<header>\n<h1>";
    appendHtmlEscaped(out, title);
    out += "</h1>\n<p class=\"subtitle\">Season statistics, ";
    appendDate(out, page.date);
    out += " \u00B7 ";
    out += std::to_string(page.players.size());
    out += page.players.size() == 1 ? " player" : " players";
    if (page.league) {
        out += " \u00B7 ";
        out += std::to_string(page.league->files);
        out += " data files";
    }
    if (!page.games.empty()) {
        out += " \u00B7 ";
        out += std::to_string(page.games.size());
        out += page.games.size() == 1 ? " game" : " games";
    }
    out += "</p>\n</header>\n<main>\n";
    // The standings appear even when there are no players, but the team totals are left out then.
    if (page.league) {
        appendStandingsSection(out, page.league->standings);
        if (!page.players.empty()) appendTeamTotals(out, *page.league);
    }
    if (page.players.empty()) {
        out += "<p class=\"none\" id=\"no-players\">";
        out += page.team ? "There are no players in this team." : "There are no players on file.";
        out += "</p>\n";
    } else {
        // Having games means readGames has run, so gameLogs has an entry per player by the time
        // appendGameLogs indexes it below.
        if (!page.games.empty()) appendGamesSection(out, page);
        out += "<section class=\"charts\" id=\"charts\">\n";
        appendPointsChart(out, page);
        if (!page.games.empty()) appendGamePointsChart(out, page);
        appendShootingChart(out, page);
        out += "</section>\n";
        // The charts are not table rows, but they are complete here, so the output is told so
        // before the long tables begin.
        pageOutput.endRow();
        for (const TableGroup& group : kGroups) appendTable(pageOutput, page, group);
        if (!page.games.empty()) appendGameLogs(pageOutput, page);
    }
    out += "</main>\n<script>";
    out += kSeasonPageScript;
    out += "</script>\n</body>\n</html>\n";
    // Comes after the last append, so that the closing tags are handed on with whatever is still
    // pending.
    pageOutput.flush();
}

// Joins the pieces in the order they arrive, so the whole page is held in memory; writeSeasonPage
// can pass them on piece by piece instead.
std::string seasonPageHtml(const SeasonPage& page) {
    std::string html;
    writeSeasonPage(page, [&html](std::string_view piece) { html += piece; });
    return html;
}

}  // namespace bsk
