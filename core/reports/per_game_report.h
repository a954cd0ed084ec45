#pragma once
// The shape of the defensive and personal reports: per player Games and N counts, each with
// its per-game average; closed by a totals line whose averages are over the Games total.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/data/player_statistics.h"
#include "core/reports/report_columns.h"
#include "core/reports/report_walk.h"

namespace bsk {

template <std::size_t N>
class PerGameReport : public ReportBody {
  public:
    // The counts of a line or their sums over the players, in 64 bits: a total of
    // 32767-counts over thousands of players passes 32 bits.
    using Counts = std::array<std::int64_t, N>;

    int writePlayer(ReportFile& out, std::int16_t, const PlayerRecord& player) final {
        const std::int64_t games = player.number(NumberField::Games);
        const Counts counts = playerCounts(player);
        std::array<std::optional<float>, N> averages;
        for (std::size_t index = 0; index < N; ++index) {
            averages[index] = AVERAGE(player, counts[index]);
        }
        PieceCursor line = out.piecesStart();
        putPlayerName(line, player);
        putCountsWithAverages(line, games, counts, averages);
        if (trailingBlank_) line.put(' ');
        out.piecesEndLine(line);
        gamesTotal_ += games;
        for (std::size_t index = 0; index < N; ++index) totals_[index] += counts[index];
        return 1;
    }

    void writeClosing(ReportFile& out) final {
        std::array<std::optional<float>, N> averages;
        for (std::size_t index = 0; index < N; ++index) {
            averages[index] = totalAverage(totals_[index], gamesTotal_);
        }
        writeTotalsLead(out);
        PieceCursor line = out.piecesStart();
        putCountsWithAverages(line, gamesTotal_, totals_, averages);
        out.piecesEndLine(line);
    }

  protected:
    // trailingBlank: the player's line ends in one blank (the totals line never does).
    explicit PerGameReport(bool trailingBlank) : trailingBlank_(trailingBlank) {}

    // The player's counts in print order.
    virtual Counts playerCounts(const PlayerRecord& player) const = 0;

  private:
    bool trailingBlank_;
    std::int64_t gamesTotal_ = 0;
    Counts totals_{};
};

}  // namespace bsk
