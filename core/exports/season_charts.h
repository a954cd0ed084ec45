#pragma once
// The charts of the season page, drawn as inline SVG: the leaders in points per game and the
// shooting percentages of every player.

#include <string>

#include "core/exports/season_page.h"

namespace bsk {

// The name of a player in a chart: playerName, or "ID n" when both names are blank.
std::string playerLabel(const PlayerFigures& player);

// One bar per leader in points per game (the leaders' ranking, at most 10 bars), labelled with
// the name and the value, its length relative to the leader's.
void appendPointsChart(std::string& out, const SeasonPage& page);
// Per player a bar for each of FT%, FG% and 3P% that is defined, on a scale from 0 to 1.
void appendShootingChart(std::string& out, const SeasonPage& page);

}  // namespace bsk
