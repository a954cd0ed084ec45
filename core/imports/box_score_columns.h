#pragma once
// The export columns that the data file does not store but that follow from the counts: the
// sums fgm, fga, reb and pts and the quotients (percentages, ast_tov, per-game values). An
// import uses or checks every one given, never drops it:
// - fgm/fga are all field goals: with fg3m/fg3a they give fg2m/fg2a when those are not given,
//   and must agree with them when they are;
// - reb must be oreb + dreb (and needs both columns), pts must be ftm + 2 fg2m + 3 fg3m;
// - a quotient must be the value of the row's counts, as rounded to the decimals it is given
//   with (an export's own texts always agree); a percent sign and a decimal comma are taken.
// An empty cell gives nothing to check.

#include <cstdint>
#include <string>
#include <vector>

#include "core/exports/player_figures.h"
#include "core/imports/csv_header.h"

namespace bsk {

// The problems of the header's derived columns: reb without oreb and dreb.
std::vector<std::string> derivedHeaderProblems(const ImportHeader& header);

// The row's two-point goals (fg2m, fg2a) from its fgm and fga when the header gives those and
// not fg2m or fg2a; fg3m and fg3a are the row's. False, with the problems added, when a given
// fgm or fga is not a whole number or less than its three-point count.
bool takeAllFieldGoals(const ImportHeader& header, const std::vector<std::string>& fields,
                       std::int32_t& fg2m, std::int32_t& fg2a, std::int32_t fg3m, std::int32_t fg3a,
                       std::vector<std::string>& problems);

// Adds a problem for each derived column of the row that is not the value of row, the figures
// of the row's counts.
void checkDerivedColumns(const ImportHeader& header, const std::vector<std::string>& fields,
                         const PlayerFigures& row, std::vector<std::string>& problems);

}  // namespace bsk
