#pragma once
// The parts of the season page that come from the game log: the games with the team's record,
// and each player's game log (an HTML details element, complete without the script).

#include <string>

#include "core/exports/player_export.h"
#include "core/exports/season_page.h"

namespace bsk {

// "W", "L" or "T" and the score ("W 61–54"); the team's points alone when the opponent's score
// is not known.
std::string gameScoreText(const GameSummary& game);
// Appends gameScoreText's text (it holds nothing HTML escapes).
void appendGameScore(std::string& out, const GameSummary& game);
// "vs Owls", "at Owls" (an away game), "vs Owls (neutral)"; "?" for an opponent not known.
std::string gameOpponentText(const Game& game);
// Appends gameOpponentText's text, escaped for HTML.
void appendGameOpponentHtml(std::string& out, const Game& game);
// A game's team as the page names it: "(players of several teams)" for none.
std::string gameTeamText(const std::string& team);
// The number of games of team among games: the G of its totals, which are per team game.
std::int64_t teamGames(const std::vector<GameSummary>& games, std::string_view team);
// Wins and losses (and ties when there are any) of the games whose opponent's score is known:
// "3–1", "3–1–1".
std::string recordText(const std::vector<GameSummary>& games);

// The games section: the record (each team's, when the games are of several teams) and a table
// of the games.
void appendGamesSection(std::string& out, const SeasonPage& page);
// The game logs section: per player with lines, a details element holding a table of them.
void appendGameLogs(PendingOutput& output, const SeasonPage& page);

}  // namespace bsk
