#pragma once
// The leaders: players ranked by one numeric export column, highest first by the exact value,
// equal values sharing a rank (1, 2, 2, 4) and listed by ID, as an aligned text table.

#include <optional>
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
    std::string file{};  // the player's file in a league's table (empty: one file)
};

// The ranking of players offered one by one, in the order that breaks ties (file after file,
// then by ID), holding no more than about twice the players ranked top or better (and the ties
// at the cut), so that a league of many files is ranked in little memory.
class LeaderRanking {
  public:
    explicit LeaderRanking(const LeaderOptions& options);
    // A player with fewer than minGames games or an undefined value is left out.
    void offer(const PlayerFigures& figures, std::string_view file = {});
    // The leaders: every player ranked top or better (ties at the cut too), highest first.
    std::vector<Leader> leaders();

  private:
    struct Ranked {
        Ratio value;
        std::size_t order;
        PlayerFigures figures;
        std::string file;
    };
    static constexpr std::size_t kLeastLimit = 1024;
    // Sorts what is kept and drops the players ranked below top.
    void cut();

    LeaderOptions options_;
    std::size_t limit_;
    std::size_t order_ = 0;
    std::vector<Ranked> kept_;
    // The value ranked top at the last cut, once as many were kept: a lower one is never kept.
    std::optional<Ratio> cutValue_;
};

// The ranked players among candidates (LeaderRanking, in the candidates' order).
std::vector<Leader> rankLeaders(std::vector<PlayerFigures> candidates,
                                const LeaderOptions& options);

// rankLeaders over the players of the data file that teamSelection takes, their figures those
// of split when there is one. Throws DataFileError.
std::vector<Leader> findLeaders(DataFile& file, std::string_view teamSelection,
                                const LeaderOptions& options, const SplitTotals* split = nullptr);

// The table: a heading line, then one line per leader with the rank, the ID, the name
// ("Last, First"), the team, the games and the value as the export gives it; the file after the
// rank when the leaders have files. Columns are
// aligned; texts are UTF-8 with control bytes as glyphs; lines end with LF.
std::string leaderTable(const std::vector<Leader>& leaders, ExportColumn by);

}  // namespace bsk
