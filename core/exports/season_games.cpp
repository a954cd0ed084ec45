/*
 * Turns the game log's share of a season page into HTML: a games section with the win-loss record
 * and one table of games, and a details element per player with his lines. Score, opponent and
 * record texts are each built in one place, so plain-text callers and the HTML sections word them
 * alike. The sections append to the caller's string and read a SeasonPage that is already filled.
 * The logs depend on its parallel lists: gameLogs follows players by index, and each line points
 * into games by index. Number cells of a log row are written into a fixed buffer first, then
 * appended in one piece.
 */
#include "core/exports/season_games.h"

#include <algorithm>
#include <cstring>

#include "core/exports/html_text.h"
#include "core/exports/season_charts.h"

namespace bsk {

namespace {

constexpr std::string_view kDash = "\u2013";

void appendHeads(std::string& out, std::initializer_list<std::string_view> heads) {
    out += "<thead><tr>";
    for (const std::string_view head : heads) {
        out += "<th scope=\"col\">";
        appendHtmlEscaped(out, head);
        out += "</th>";
    }
    out += "</tr></thead>\n";
}

// gameOpponentText with the opponent's name appended by appendName(out, name).
template <typename AppendName>
void appendOpponent(std::string& out, const Game& game, AppendName appendName) {
    out += game.site == GameSite::Away ? "at " : "vs ";
    // Both branches become a string_view, so no string is built for the name. An empty opponent
    // still goes through appendName, as a question mark.
    appendName(out, game.opponent.empty() ? std::string_view("?") : game.opponent);
    if (game.site == GameSite::Neutral) out += " (neutral)";
}

// A number cell of a game log's row at at: <td class="n">value</td>; returns the end.
constexpr std::string_view kNumberCellStart = "<td class=\"n\">";
constexpr std::string_view kCellEnd = "</td>";
// Does no bounds check: the caller must have room for the piece at at. The returned end is where
// the next piece goes, which lets the calls be chained.
char* putPiece(char* at, std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    return at + piece.size();
}
char* putNumberCell(char* at, std::int64_t value) {
    at = putPiece(at, kNumberCellStart);
    return putPiece(putWhole(at, value), kCellEnd);
}
// made-attempted ("4-9").
char* putMadeOfAttempted(char* at, std::int64_t made, std::int64_t attempted) {
    // Takes up to two numbers and a hyphen between the cell's tags, the largest cell a row can
    // hold; kLogRowRoom counts every cell at this size.
    at = putPiece(at, kNumberCellStart);
    at = putWhole(at, made);
    *at++ = '-';
    return putPiece(putWhole(at, attempted), kCellEnd);
}
// Room for the number cells of a game log's row and its end.
constexpr std::size_t kLogCells = 12;
// The 12 cells are the points, three made-attempted pairs and eight counts. Each is reckoned as 14
// characters of opening tag, two numbers, a hyphen and 5 of closing tag; the 8 at the end cover
// the row's closing tag and newline, which take 6. A new column in appendGameLogs needs kLogCells
// raised too, or the row overruns its buffer.
constexpr std::size_t kLogRowRoom =
    kLogCells * (kNumberCellStart.size() + 2 * kNumberTextRoom + 1 + kCellEnd.size()) + 8;

}  // namespace

std::string gameTeamText(const std::string& team) {
    return team.empty() ? "(players of several teams)" : team;
}

std::int64_t teamGames(const std::vector<GameSummary>& games, std::string_view team) {
    // The team name must match exactly. A team that has no game among them gives 0, which
    // readGames takes as a sign to count all the page's games instead.
    return std::count_if(games.begin(), games.end(),
                         [team](const GameSummary& game) { return game.game.team == team; });
}

void appendGameScore(std::string& out, const GameSummary& game) {
    if (game.game.opponentScore) {
        // Dereferenced without a check, so result() must hold a value whenever opponentScore does.
        out += *game.result();
        out += ' ';
    }
    appendWholeNumber(out, game.teamPoints);
    // With no opponent's score the text ends here: 61 points give just "61", with neither letter
    // nor dash.
    if (!game.game.opponentScore) return;
    out += kDash;
    appendWholeNumber(out, *game.game.opponentScore);
}

std::string gameScoreText(const GameSummary& game) {
    std::string text;
    appendGameScore(text, game);
    return text;
}

std::string gameOpponentText(const Game& game) {
    std::string text;
    // Adds the name unescaped, so this text is for plain output; appendGameOpponentHtml runs the
    // same template with escaping.
    appendOpponent(text, game, [](std::string& to, std::string_view name) { to += name; });
    return text;
}

void appendGameOpponentHtml(std::string& out, const Game& game) {
    appendOpponent(out, game, appendHtmlEscaped);
}

std::string recordText(const std::vector<GameSummary>& games) {
    int wins = 0, losses = 0, ties = 0;
    for (const GameSummary& game : games) {
        // A game without a result counts nowhere. Two wins, a loss and one such game give 2–1,
        // although four games were passed in.
        const std::optional<char> result = game.result();
        if (!result) continue;
        (*result == 'W' ? wins : *result == 'L' ? losses : ties) += 1;
    }
    std::string text = std::to_string(wins);
    text += kDash;
    text += std::to_string(losses);
    // The third number appears only once there is a tie: 3–1 stays as it is, and one tie makes it
    // 3–1–1.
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
        // A linear search keeps the teams in order of first appearance, which a sorted map would
        // lose. Games of no team share the group with the empty name.
        auto team = std::find_if(teams.begin(), teams.end(),
                                 [&](const auto& each) { return each.first == game.game.team; });
        // Inserting can move the vector's storage and invalidate the old iterator, so team is
        // taken anew from insert's result before it is used below.
        if (team == teams.end()) team = teams.insert(teams.end(), {game.game.team, {}});
        team->second.push_back(game);
    }
    // Counts the teams of the games, whereas SeasonPage::severalTeams compares those of the
    // players; the two can differ on one page.
    const bool severalTeams = teams.size() > 1;
    out += "<section id=\"games\">\n<h2>Games</h2>\n";
    if (!severalTeams) {
        out += "<p class=\"record\">Record (W";
        out += kDash;
        out += "L): <strong>";
        out += recordText(page.games);
        out += "</strong> in ";
        // Counts every game, including those recordText skips, so the wins, losses and ties may
        // add up to less than this number.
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
        // The Team head and the Team cell in the row loop below hang on the same flag; they must
        // change together or the columns shift.
        appendHeads(out, {"Game", "Date", "Team", "Opponent", "Kind", "Score", "Players"});
    } else {
        appendHeads(out, {"Game", "Date", "Opponent", "Kind", "Score", "Players"});
    }
    out += "<tbody>\n";
    // Rows follow page.games as it stands; the grouping by team above serves the record only.
    for (const GameSummary& game : page.games) {
        out += "<tr><td class=\"n\">";
        appendWholeNumber(out, game.game.id);
        out += "</td><td>";
        appendHtmlEscaped(out, game.game.date);
        if (severalTeams) {
            out += "</td><td>";
            appendHtmlEscaped(out, gameTeamText(game.game.team));
        }
        out += "</td><td>";
        appendGameOpponentHtml(out, game.game);
        out += "</td><td>";
        appendHtmlEscaped(out, kindName(game.game.kind));
        out += "</td><td class=\"n\">";
        appendGameScore(out, game);
        out += "</td><td class=\"n\">";
        appendWholeNumber(out, game.players);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n</section>\n";
}

void appendGameLogs(PendingOutput& output, const SeasonPage& page) {
    // What is the same in every player's table, made once: the heads, and each game's start
    // of a row (its date, opponent and result).
    std::string heads;
    // Fifteen heads: the first three belong to the cells in rowStarts, the other twelve to the
    // number cells written for each line, in the same order.
    appendHeads(heads, {"Date", "Opponent", "Result", "PTS", "FGM-A", "3PM-A", "FTM-A", "OREB",
                        "DREB", "REB", "AST", "STL", "BLK", "PF", "TOV"});
    // Has one entry per page game at the same index, so that PageGameLine::game can pick the start
    // of its row directly. A game that ten players have lines in is escaped and formatted once,
    // not ten times.
    std::vector<std::string> rowStarts(page.games.size());
    for (std::size_t index = 0; index < page.games.size(); ++index) {
        const GameSummary& game = page.games[index];
        std::string& start = rowStarts[index];
        start += "<tr><td>";
        appendHtmlEscaped(start, game.game.date);
        start += "</td><td>";
        appendGameOpponentHtml(start, game.game);
        start += "</td><td>";
        appendGameScore(start, game);
        start += "</td>";
    }
    const bool severalTeams = page.severalTeams();
    // This reference stays in use after each endRow() below, so text() must go on naming the same
    // string.
    std::string& out = output.text();
    out += "<section id=\"game-logs\">\n<h2>Game logs</h2>\n";
    for (std::size_t index = 0; index < page.players.size(); ++index) {
        const std::vector<PageGameLine>& lines = page.gameLogs[index];
        // A player without lines gets no element at all. The index is still counted, as it ties
        // gameLogs to players.
        if (lines.empty()) continue;
        const PlayerFigures& player = page.players[index];
        out += "<details class=\"game-log\" id=\"log-";
        appendColumnText(out, player, ExportColumn::Id);
        out += "\"><summary>";
        appendHtmlEscaped(out, chartLabel(player, severalTeams));
        out += " <span class=\"muted\">\u00B7 ";
        appendWholeNumber(out, static_cast<std::int64_t>(lines.size()));
        out += lines.size() == 1 ? " game" : " games";
        out += "</span></summary>\n<div class=\"scroll\">\n<table class=\"log\">\n";
        out += heads;
        out += "<tbody>\n";
        for (const PageGameLine& entry : lines) {
            const GameLine& line = entry.line;
            out += rowStarts[entry.game];
            char row[kLogRowRoom];
            char* at = putNumberCell(row, line.points());
            // Field goals are twos and threes together: 3-6 on twos and 1-3 on threes show as 4-9.
            // The next cell shows the threes again by themselves.
            at = putMadeOfAttempted(at, line.fg2m + line.fg3m, line.fg2a + line.fg3a);
            at = putMadeOfAttempted(at, line.fg3m, line.fg3a);
            at = putMadeOfAttempted(at, line.ftm, line.fta);
            // The order must be that of the heads from OREB to TOV. Rebounds are summed here from
            // the line's two kinds, so 2 and 5 show as 7.
            for (const std::int64_t count : {line.oreb, line.dreb, line.oreb + line.dreb, line.ast,
                                             line.stl, line.blk, line.pf, line.tov}) {
                at = putNumberCell(at, count);
            }
            at = putPiece(at, "</tr>\n");
            // The buffer has no terminating zero; the length comes from the distance between its
            // start and at.
            out.append(row, static_cast<std::size_t>(at - row));
        }
        out += "</tbody>\n</table>\n</div>\n</details>\n";
        output.endRow();
    }
    out += "</section>\n";
}

}  // namespace bsk
