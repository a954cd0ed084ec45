// The offensive statistics report: attempts, made counts and success ratios, rebounds and
// assists per player, and a totals line with the ratios of the sums.

#include <array>
#include <cstdint>

#include "core/data/player_statistics.h"
#include "core/reports/report_bodies.h"
#include "core/reports/report_columns.h"

namespace bsk {

namespace {

// The eight counts of a line, in print order: three (attempts, made) pairs, then OffRebounds
// and Assists. 64-bit, so that their sums over a whole file fit.
using OffensiveCounts = std::array<std::int64_t, 8>;

constexpr std::array<NumberField, 8> kOffensiveFields = {
    NumberField::FTAttempts,  NumberField::FTMade,        NumberField::FGAttempts,
    NumberField::FGMade,      NumberField::ThreeAttempts, NumberField::ThreeMade,
    NumberField::OffRebounds, NumberField::Assists,
};

// The counts in width 3, each (attempts, made) pair followed by its ratio.
void putOffensiveCounts(PieceCursor& line, const OffensiveCounts& counts) {
    for (std::size_t pair = 0; pair < 3; ++pair) {
        line.putCount<3>(counts[2 * pair]);
        line.put(' ');
        line.putCount<3>(counts[2 * pair + 1]);
        line.put(' ');
        putRatio(line, counts[2 * pair], counts[2 * pair + 1]);
        line.put(' ');
    }
    line.putCount<3>(counts[6]);
    line.put(' ');
    line.putCount<3>(counts[7]);
}

// The counts of a line or the totals, then the end of the line.
void writeOffensiveCounts(ReportFile& out, const OffensiveCounts& counts) {
    PieceCursor line = out.piecesStart();
    putOffensiveCounts(line, counts);
    out.piecesEndLine(line);
}

class OffensiveReport final : public ReportBody {
  public:
    std::string_view titlePrefix() const override { return "Offensive Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          FTA FTM   FT% FGA FGM   FG% 3PA 3PM   3P% REB AST";
    }
    std::string_view stepName() const override { return "BsktREP1"; }

    int writePlayer(ReportFile& out, std::int16_t, const PlayerRecord& player) override {
        OffensiveCounts counts{};
        for (std::size_t index = 0; index < counts.size(); ++index) {
            counts[index] = player.number(kOffensiveFields[index]);
        }
        PieceCursor line = out.piecesStart();
        putPlayerName(line, player);
        putOffensiveCounts(line, counts);
        out.piecesEndLine(line);
        for (std::size_t index = 0; index < counts.size(); ++index) totals_[index] += counts[index];
        return 1;
    }

    void writeClosing(ReportFile& out) override {
        writeTotalsLead(out);
        writeOffensiveCounts(out, totals_);
    }

  private:
    OffensiveCounts totals_{};
};

}  // namespace

std::unique_ptr<ReportBody> makeOffensiveReport() {
    return std::make_unique<OffensiveReport>();
}

}  // namespace bsk
