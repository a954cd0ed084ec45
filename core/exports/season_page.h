#pragma once
// The season page: one self-contained HTML document with the statistics of the selected
// players (three tables, the totals, two inline SVG charts), sortable by a click on a column
// head. Every value and its text come from the export's figures.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/exports/player_export.h"
#include "core/exports/player_figures.h"

namespace bsk {

struct SeasonPage {
    std::optional<std::string> team;  // UTF-8 without trailing blanks; none: every player
    DateTime date;
    std::vector<PlayerFigures> players;  // in ID order
    PlayerFigures totals;                // the sums over the players
};

// The page of the players that teamSelection ("ALL" or the 20-cell team field) takes, dated
// date. Throws DataFileError when the data file cannot be read.
SeasonPage readSeasonPage(DataFile& file, std::string_view teamSelection, const DateTime& date);

// Writes the document to output in pieces.
void writeSeasonPage(const SeasonPage& page, const ExportOutput& output);
// The whole document at once.
std::string seasonPageHtml(const SeasonPage& page);

}  // namespace bsk
