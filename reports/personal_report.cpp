// The personal statistics report: games, fouls, turnovers, total rebounds and total points
// with their per-game averages, and a totals line with averages over the Games total.

#include "reports/per_game_report.h"
#include "reports/statistics_reports.h"

namespace bsk {

namespace {

class PersonalReport final : public PerGameReport<4> {
  public:
    explicit PersonalReport(Bsktcomm& comm) : PerGameReport(comm, true) {}

    std::string_view titlePrefix() const override { return "Personal Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES FOULS   Avg TRNOV   Avg  REBS   Avg   PTS   Avg ";
    }
    std::string_view stepName() const override { return "BsktREP3"; }

  private:
    // Total rebounds and points in 32 bits, so that large counts do not wrap.
    Counts playerCounts(const RecordBuffer& record) const override {
        return {
            recordNumber(record, NumberField::Fouls),
            recordNumber(record, NumberField::Turnovers),
            std::int32_t{recordNumber(record, NumberField::DefRebounds)} +
                recordNumber(record, NumberField::OffRebounds),
            comm_.TOTALPOINTS(),
        };
    }
};

}  // namespace

void StatisticsReports::PERSONALREPORT() {
    PersonalReport body(comm_);
    run(body);
}

}  // namespace bsk
