#pragma once
// The season page: one self-contained HTML document with the statistics of the selected
// players (three tables, the totals, two inline SVG charts), sortable by a click on a column
// head. The page shows the figures it is given; it computes and rounds nothing itself.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "exports/export_columns.h"

namespace bsk {

// One value of an export column.
struct PageFigure {
    std::string text;             // as the export writes it (UTF-8); empty when undefined
    std::optional<double> value;  // the exact value of a number; none for a text or undefined
};

// The values of one player (or of the totals), indexed by ExportColumn.
using PageRow = std::array<PageFigure, kExportColumns.size()>;

struct SeasonPage {
    std::optional<std::string> team;  // the selected team without trailing blanks; none: all
    DateTime date;
    std::vector<PageRow> players;  // in ID order
    PageRow totals;                // of the players; its ID and texts are not shown
};

// The whole document.
std::string seasonPageHtml(const SeasonPage& page);

}  // namespace bsk
