#include "core/exports/season_games.h"

#include <algorithm>

#include "core/exports/html_text.h"
#include "core/exports/season_charts.h"

namespace bsk {

namespace {

constexpr std::string_view kDash = "\u2013";

std::string madeOfAttempted(std::int64_t made, std::int64_t attempted) {
    return std::to_string(made) + "-" + std::to_string(attempted);
}

void appendCell(std::string& out, std::string_view text, std::string_view cssClass = {}) {
    out += cssClass.empty() ? "<td>" : "<td class=\"";
    if (!cssClass.empty()) {
        out += cssClass;
        out += "\">";
    }
    appendHtmlEscaped(out, text);
    out += "</td>";
}

void appendHeads(std::string& out, std::initializer_list<std::string_view> heads) {
    out += "<thead><tr>";
    for (const std::string_view head : heads) {
        out += "<th scope=\"col\">";
        appendHtmlEscaped(out, head);
        out += "</th>";
    }
    out += "</tr></thead>\n";
}

}  // namespace

std::string gameTeamText(const std::string& team) {
    return team.empty() ? "(players of several teams)" : team;
}

std::int64_t teamGames(const std::vector<GameSummary>& games, std::string_view team) {
    return std::count_if(games.begin(), games.end(),
                         [team](const GameSummary& game) { return game.game.team == team; });
}

std::string gameScoreText(const GameSummary& game) {
    std::string text = std::to_string(game.teamPoints);
    if (!game.game.opponentScore) return text;
    text += kDash;
    text += std::to_string(*game.game.opponentScore);
    return std::string(1, *game.result()) + " " + text;
}

std::string gameOpponentText(const Game& game) {
    const std::string opponent = game.opponent.empty() ? "?" : game.opponent;
    if (game.site == GameSite::Away) return "at " + opponent;
    if (game.site == GameSite::Neutral) return "vs " + opponent + " (neutral)";
    return "vs " + opponent;
}

std::string recordText(const std::vector<GameSummary>& games) {
    int wins = 0, losses = 0, ties = 0;
    for (const GameSummary& game : games) {
        const std::optional<char> result = game.result();
        if (!result) continue;
        (*result == 'W' ? wins : *result == 'L' ? losses : ties) += 1;
    }
    std::string text = std::to_string(wins);
    text += kDash;
    text += std::to_string(losses);
    if (ties > 0) {
        text += kDash;
        text += std::to_string(ties);
    }
    return text;
}

void appendGamesSection(std::string& out, const SeasonPage& page) {
    // The games of each team, in the order of their first game.
    std::vector<std::pair<std::string, std::vector<GameSummary>>> teams;
    for (const GameSummary& game : page.games) {
        auto team = std::find_if(teams.begin(), teams.end(),
                                 [&](const auto& each) { return each.first == game.game.team; });
        if (team == teams.end()) team = teams.insert(teams.end(), {game.game.team, {}});
        team->second.push_back(game);
    }
    const bool severalTeams = teams.size() > 1;
    out += "<section id=\"games\">\n<h2>Games</h2>\n";
    if (!severalTeams) {
        out += "<p class=\"record\">Record (W";
        out += kDash;
        out += "L): <strong>";
        out += recordText(page.games);
        out += "</strong> in ";
        out += std::to_string(page.games.size());
        out += page.games.size() == 1 ? " game" : " games";
        out += "</p>\n";
    } else {
        out += "<ul class=\"record\">\n";
        for (const auto& [team, games] : teams) {
            out += "<li>";
            appendHtmlEscaped(out, gameTeamText(team));
            out += ": <strong>";
            out += recordText(games);
            out += "</strong> in ";
            out += std::to_string(games.size());
            out += games.size() == 1 ? " game" : " games";
            out += "</li>\n";
        }
        out += "</ul>\n";
    }
    out += "<div class=\"scroll\">\n<table class=\"games\">\n";
    if (severalTeams) {
        appendHeads(out, {"Game", "Date", "Team", "Opponent", "Kind", "Score", "Players"});
    } else {
        appendHeads(out, {"Game", "Date", "Opponent", "Kind", "Score", "Players"});
    }
    out += "<tbody>\n";
    for (const GameSummary& game : page.games) {
        out += "<tr>";
        appendCell(out, std::to_string(game.game.id), "n");
        appendCell(out, game.game.date);
        if (severalTeams) appendCell(out, gameTeamText(game.game.team));
        appendCell(out, gameOpponentText(game.game));
        appendCell(out, kindName(game.game.kind));
        appendCell(out, gameScoreText(game), "n");
        appendCell(out, std::to_string(game.players), "n");
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n</section>\n";
}

void appendGameLogs(PendingOutput& output, const SeasonPage& page) {
    std::string& out = output.text();
    out += "<section id=\"game-logs\">\n<h2>Game logs</h2>\n";
    for (std::size_t index = 0; index < page.players.size(); ++index) {
        const std::vector<PlayerGameLine>& lines = page.gameLogs[index];
        if (lines.empty()) continue;
        const PlayerFigures& player = page.players[index];
        out += "<details class=\"game-log\" id=\"log-";
        appendColumnText(out, player, ExportColumn::Id);
        out += "\"><summary>";
        appendHtmlEscaped(out, chartLabel(page, player));
        out += " <span class=\"muted\">\u00B7 ";
        out += std::to_string(lines.size());
        out += lines.size() == 1 ? " game" : " games";
        out += "</span></summary>\n<div class=\"scroll\">\n<table class=\"log\">\n";
        appendHeads(out, {"Date", "Opponent", "Result", "PTS", "FGM-A", "3PM-A", "FTM-A", "OREB",
                          "DREB", "REB", "AST", "STL", "BLK", "PF", "TOV"});
        out += "<tbody>\n";
        for (const PlayerGameLine& entry : lines) {
            const GameLine& line = entry.line;
            out += "<tr>";
            appendCell(out, entry.game.game.date);
            appendCell(out, gameOpponentText(entry.game.game));
            appendCell(out, gameScoreText(entry.game));
            appendCell(out, std::to_string(line.points()), "n");
            appendCell(out, madeOfAttempted(line.fg2m + line.fg3m, line.fg2a + line.fg3a), "n");
            appendCell(out, madeOfAttempted(line.fg3m, line.fg3a), "n");
            appendCell(out, madeOfAttempted(line.ftm, line.fta), "n");
            for (const std::int64_t count : {line.oreb, line.dreb, line.oreb + line.dreb, line.ast,
                                             line.stl, line.blk, line.pf, line.tov}) {
                appendCell(out, std::to_string(count), "n");
            }
            out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n</div>\n</details>\n";
        output.endRow();
    }
    out += "</section>\n";
}

}  // namespace bsk
