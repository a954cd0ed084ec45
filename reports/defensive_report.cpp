// The defensive statistics report: games, blocks, steals and defensive rebounds with their
// per-game averages, and a totals line with averages over the Games total.

#include "reports/per_game_report.h"
#include "reports/statistics_reports.h"

namespace bsk {

namespace {

class DefensiveReport final : public PerGameReport<3> {
  public:
    explicit DefensiveReport(Bsktcomm& comm) : PerGameReport(comm, false) {}

    std::string_view titlePrefix() const override { return "Defensive Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES BLOCK   Avg STEAL   Avg  REBS   Avg";
    }
    std::string_view stepName() const override { return "BsktREP2"; }

  private:
    Counts playerCounts(const RecordBuffer& record) const override {
        return {
            recordNumber(record, NumberField::Blocks),
            recordNumber(record, NumberField::Steals),
            recordNumber(record, NumberField::DefRebounds),
        };
    }
};

}  // namespace

void StatisticsReports::DEFENSIVEREPORT() {
    DefensiveReport body(comm_);
    run(body);
}

}  // namespace bsk
