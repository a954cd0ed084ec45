/*
 * Lays out the names, counts, ratios and averages of the statistics reports, so that player lines
 * and the totals line share their columns.
 */
#include "core/reports/report_columns.h"

#include "core/data/player_statistics.h"

namespace bsk {

namespace {

constexpr int kRealWidth = 5;

}  // namespace

void putRatio(PieceCursor& line, std::int64_t attempts, std::int64_t made) {
    // The quotient is made over attempts, so the counts swap places: 3 of 4 goes in as 3, 4.
    line.putQuotient<3, kRealWidth>(PERCENT(attempts, made), made, attempts, kNoFit);
}

void putAverage(PieceCursor& line, float average, std::int64_t count, std::int64_t games) {
    line.putQuotient<1, kRealWidth>(average, count, games, kNoFit);
}

std::optional<float> totalAverage(std::int64_t total, std::int64_t gamesTotal) {
    if (gamesTotal <= 0) return std::nullopt;
    // A single-precision quotient, as AVERAGE forms it for one player.
    return static_cast<float>(total) / static_cast<float>(gamesTotal);
}

// Takes 15 + 1 + 1 + 2 = 19 characters, the length of kTotalsLabel, which keeps the counts of both
// lines aligned.
void putPlayerName(PieceCursor& line, const PlayerRecord& player) {
    line.putInWidth(player.text(TextField::LastName), 15);
    line.put(' ');
    line.putInWidth(player.text(TextField::FirstName), 1);
    line.put(". ");
}

void writeTotalsLead(ReportFile& out) {
    out.write(' ');
    out.endLine();
    // Left unended, because the caller's counts continue this line.
    out.write(kTotalsLabel);
}

void putCountsWithAverages(PieceCursor& line, std::int64_t games,
                           std::span<const std::int64_t> counts,
                           std::span<const std::optional<float>> averages) {
    line.putCount<5>(games);
    // The size of counts also indexes averages, which must hold at least as many entries.
    for (std::size_t index = 0; index < counts.size(); ++index) {
        line.put(' ');
        line.putCount<5>(counts[index]);
        line.put(' ');
        if (averages[index]) {
            putAverage(line, *averages[index], counts[index], games);
        } else {
            line.put(kNoFit);
        }
    }
}

}  // namespace bsk
