#pragma once
// The charts of the season page, drawn as inline SVG: the leaders in points per game and the
// shooting percentages of every player.

#include <cstddef>
#include <string>
#include <vector>

#include "exports/season_page.h"

namespace bsk {

// The indexes of the players with a defined points per game, highest first by the exact
// value, equal values in ID order; at most count of them.
std::vector<std::size_t> pointsLeaders(const SeasonPage& page, std::size_t count);

// "Last, First" (the last name alone when there is no first name; "ID n" when both are blank).
std::string playerLabel(const PageRow& player);

// One bar per leader (up to 10), labelled with the name and the value, its length relative to
// the leader's.
void appendPointsChart(std::string& out, const SeasonPage& page);
// Per player a bar for each of FT%, FG% and 3P% that is defined, on a scale from 0 to 1.
void appendShootingChart(std::string& out, const SeasonPage& page);

}  // namespace bsk
