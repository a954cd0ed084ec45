// The personal statistics report: games, fouls, turnovers, total rebounds and total points
// with their per-game averages, and a totals line with averages over the Games total.

#include "core/data/player_statistics.h"
#include "core/reports/per_game_report.h"
#include "core/reports/report_bodies.h"

namespace bsk {

namespace {

class PersonalReport final : public PerGameReport<4> {
  public:
    PersonalReport() : PerGameReport(true) {}

    std::string_view titlePrefix() const override { return "Personal Statistics for: "; }
    std::string_view columnLine() const override {
        return "Last Name          GAMES FOULS   Avg TRNOV   Avg  REBS   Avg   PTS   Avg ";
    }
    std::string_view stepName() const override { return "BsktREP3"; }

  private:
    // Total rebounds and points wider than 16 bits, so that large counts do not wrap.
    Counts playerCounts(const PlayerRecord& player) const override {
        return {
            player.number(NumberField::Fouls),
            player.number(NumberField::Turnovers),
            TOTALREBOUNDS(player),
            TOTALPOINTS(player),
        };
    }
};

}  // namespace

std::unique_ptr<ReportBody> makePersonalReport() {
    return std::make_unique<PersonalReport>();
}

}  // namespace bsk
