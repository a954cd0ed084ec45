// The personal statistics report: games, fouls, turnovers, total rebounds and total points
// with their per-game averages, and a totals line with averages over the Games total.

#include <array>
#include <cstdint>
#include <string>

#include "reports/report_columns.h"
#include "reports/statistics_reports.h"

namespace bsk {

namespace {

class PersonalReport final : public ReportBody {
  public:
    explicit PersonalReport(Bsktcomm& comm) : comm_(comm) {}

    std::string_view titlePrefix() const override { return "Personal Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES FOULS   Avg TRNOV   Avg  REBS   Avg   PTS   Avg ";
    }
    std::string_view stepName() const override { return "BsktREP3"; }

    int writePlayer(ReportFile& out, std::int16_t) override {
        const RecordBuffer& record = comm_.buffer();
        const std::int32_t games = recordNumber(record, NumberField::Games);
        // Total rebounds and points in 32 bits, so that large counts do not wrap.
        const std::array<std::int32_t, 4> counts = {
            recordNumber(record, NumberField::Fouls),
            recordNumber(record, NumberField::Turnovers),
            std::int32_t{recordNumber(record, NumberField::DefRebounds)} +
                recordNumber(record, NumberField::OffRebounds),
            comm_.TOTALPOINTS(),
        };
        std::array<std::string, 4> averages;
        for (std::size_t index = 0; index < counts.size(); ++index) {
            averages[index] = averageText(comm_.AVERAGE(counts[index]));
        }
        writePlayerName(out, record);
        writeCountsWithAverages(out, games, counts, averages);
        out.write(' ');
        out.endLine();
        gamesTotal_ += games;
        for (std::size_t index = 0; index < counts.size(); ++index) totals_[index] += counts[index];
        return 1;
    }

    void writeClosing(ReportFile& out) override {
        std::array<std::string, 4> averages;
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
    std::array<std::int32_t, 4> totals_{};
};

}  // namespace

void StatisticsReports::PERSONALREPORT() {
    PersonalReport body(comm_);
    run(body);
}

}  // namespace bsk
