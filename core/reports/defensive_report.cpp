// The defensive statistics report: games, blocks, steals and defensive rebounds with their
// per-game averages, and a totals line with averages over the Games total.

#include "core/reports/per_game_report.h"
#include "core/reports/report_bodies.h"

namespace bsk {

namespace {

class DefensiveReport final : public PerGameReport<3> {
  public:
    DefensiveReport() : PerGameReport(false) {}

    std::string_view titlePrefix() const override { return "Defensive Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES BLOCK   Avg STEAL   Avg  REBS   Avg";
    }
    std::string_view stepName() const override { return "BsktREP2"; }

  private:
    Counts playerCounts(const PlayerRecord& player) const override {
        return {
            player.number(NumberField::Blocks),
            player.number(NumberField::Steals),
            player.number(NumberField::DefRebounds),
        };
    }
};

}  // namespace

std::unique_ptr<ReportBody> makeDefensiveReport() {
    return std::make_unique<DefensiveReport>();
}

}  // namespace bsk
