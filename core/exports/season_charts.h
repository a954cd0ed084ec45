#pragma once
// The charts of the season page, drawn as inline SVG: the leaders in points per game, the
// shooting percentages of every player and, with a game log, the top scorers' points over the
// games.

#include <string>

#include "core/exports/season_page.h"

namespace bsk {

// The name of a player in a chart: playerName, or "ID n" when both names are blank.
std::string playerLabel(const PlayerFigures& player);
// playerLabel with the team after it ("Müller, Zoë (Owls)") when the page holds several teams
// (SeasonPage::severalTeams).
std::string chartLabel(const PlayerFigures& player, bool severalTeams);

// One bar per leader in points per game (the leaders' ranking of the players with minGames
// games or more, at most 10 bars), labelled with the name and the value, its length relative to
// the leader's.
void appendPointsChart(std::string& out, const SeasonPage& page);
// Per player a bar for each of FT%, FG% and 3P% that is defined, on a scale from 0 to 1.
void appendShootingChart(std::string& out, const SeasonPage& page);
// The points of each of the (at most 5) leaders in points per game in each of the page's games
// they have a line in: a line per player over the games in date order, with a legend.
void appendGamePointsChart(std::string& out, const SeasonPage& page);

}  // namespace bsk
