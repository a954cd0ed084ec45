#pragma once
// The leaders: players ranked by one numeric export column, highest first by the exact value,
// equal values sharing a rank (1, 2, 2, 4) and listed by ID, as an aligned text table.

#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"
#include "core/exports/player_figures.h"
#include "core/exports/player_split.h"

namespace bsk {

struct LeaderOptions {
    ExportColumn by = ExportColumn::Ppg;  // a numeric column
    int top = 10;                         // players ranked this or better are listed
    int minGames = 1;                     // players with fewer games are left out
};

struct Leader {
    int rank = 0;
    PlayerFigures figures;
};

// The ranked players among candidates: those with fewer than minGames games or an undefined
// value are left out; every player whose rank is top or better is kept (ties at the cut too).
std::vector<Leader> rankLeaders(std::vector<PlayerFigures> candidates,
                                const LeaderOptions& options);

// rankLeaders over the players of the data file that teamSelection takes, their figures those
// of split when there is one. Throws DataFileError.
std::vector<Leader> findLeaders(DataFile& file, std::string_view teamSelection,
                                const LeaderOptions& options, const SplitTotals* split = nullptr);

// The table: a heading line, then one line per leader with the rank, the ID, the name
// ("Last, First"), the team, the games and the value as the export gives it. Columns are
// aligned; texts are UTF-8 with control bytes as glyphs; lines end with LF.
std::string leaderTable(const std::vector<Leader>& leaders, ExportColumn by);

}  // namespace bsk
