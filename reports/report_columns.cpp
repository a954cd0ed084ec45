/*
 * Writes the column pieces that statistics reports share, so that ratios, averages, names and
 * counts have the same widths on player lines and totals lines.
 */
#include "reports/report_columns.h"

namespace bsk {

namespace {

constexpr int kRealWidth = 5;

}  // namespace

void writeRatio(ReportFile& out, float ratio) {
    out.writeReal(ratio, 3, kRealWidth, kNoFit);
}

void writeAverage(ReportFile& out, float average) {
    out.writeReal(average, 1, kRealWidth, kNoFit);
}

std::optional<float> totalAverage(std::int32_t total, std::int32_t gamesTotal) {
    // Without games there is no average, and the empty result makes writeCountsWithAverages write
    // kNoFit in its place. A total of 45 over 10 games gives 4.5.
    if (gamesTotal <= 0) return std::nullopt;
    // A single-precision quotient, as AVERAGE forms it for one player.
    return static_cast<float>(total) / static_cast<float>(gamesTotal);
}

void writePlayerName(ReportFile& out, const PlayerRecord& player) {
    out.writeInWidth(player.text(TextField::LastName), 15);
    out.write(' ');
    out.writeInWidth(player.text(TextField::FirstName), 1);
    out.write(". ");
}

void writeTotalsLead(ReportFile& out) {
    out.write(' ');
    out.endLine();
    out.write(kTotalsLabel);
}

void writeCountsWithAverages(ReportFile& out, std::int32_t games,
                             std::span<const std::int32_t> counts,
                             std::span<const std::optional<float>> averages) {
    out.writeNumber(games, 5);
    // The two spans run in parallel, so averages must have at least as many elements as counts;
    // the index is not checked.
    for (std::size_t index = 0; index < counts.size(); ++index) {
        out.write(' ');
        out.writeNumber(counts[index], 5);
        out.write(' ');
        if (averages[index]) {
            writeAverage(out, *averages[index]);
        } else {
            out.write(kNoFit);
        }
    }
}

}  // namespace bsk
