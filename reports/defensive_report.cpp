// The defensive statistics report: games, blocks, steals and defensive rebounds with their
// per-game averages, and a totals line with averages over the Games total.

#include <array>
#include <cstdint>
#include <string>

#include "reports/report_columns.h"
#include "reports/statistics_reports.h"

namespace bsk {

namespace {

constexpr std::array<NumberField, 3> kDefensiveFields = {
    NumberField::Blocks,
    NumberField::Steals,
    NumberField::DefRebounds,
};

class DefensiveReport final : public ReportBody {
  public:
    explicit DefensiveReport(Bsktcomm& comm) : comm_(comm) {}

    std::string_view titlePrefix() const override { return "Defensive Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES BLOCK   Avg STEAL   Avg  REBS   Avg";
    }
    std::string_view stepName() const override { return "BsktREP2"; }

    int writePlayer(ReportFile& out, std::int16_t) override {
        const RecordBuffer& record = comm_.buffer();
        const std::int32_t games = recordNumber(record, NumberField::Games);
        std::array<std::int32_t, 3> counts{};
        std::array<std::string, 3> averages;
        for (std::size_t index = 0; index < counts.size(); ++index) {
            counts[index] = recordNumber(record, kDefensiveFields[index]);
            averages[index] = averageText(comm_.AVERAGE(counts[index]));
        }
        writePlayerName(out, record);
        writeCountsWithAverages(out, games, counts, averages);
        out.endLine();
        gamesTotal_ += games;
        for (std::size_t index = 0; index < counts.size(); ++index) totals_[index] += counts[index];
        return 1;
    }

    void writeClosing(ReportFile& out) override {
        std::array<std::string, 3> averages;
        for (std::size_t index = 0; index < totals_.size(); ++index) {
            averages[index] = totalAverageText(totals_[index], gamesTotal_);
        }
        writeTotalsLead(out);
        writeCountsWithAverages(out, gamesTotal_, totals_, averages);
        out.endLine();
    }

  private:
    Bsktcomm& comm_;
    std::int32_t gamesTotal_ = 0;  // 32-bit sums: no overflow
    std::array<std::int32_t, 3> totals_{};
};

}  // namespace

void StatisticsReports::DEFENSIVEREPORT() {
    DefensiveReport body(comm_);
    run(body);
}

}  // namespace bsk
