#include "reports/report_columns.h"

#include "common/text_format.h"

namespace bsk {

namespace {

constexpr int kRealWidth = 5;

std::string fittedRealText(float value, int decimals) {
    std::string text = realText(value, decimals, kRealWidth);
    if (text.size() > static_cast<std::size_t>(kRealWidth)) return std::string(kNoFit);
    return text;
}

}  // namespace

std::string ratioText(float ratio) {
    return fittedRealText(ratio, 3);
}

std::string averageText(float average) {
    return fittedRealText(average, 1);
}

std::string totalAverageText(std::int32_t total, std::int32_t gamesTotal) {
    if (gamesTotal <= 0) return std::string(kNoFit);
    // A single-precision quotient, as AVERAGE forms it for one player.
    return averageText(static_cast<float>(total) / static_cast<float>(gamesTotal));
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
                             std::span<const std::string> averages) {
    out.writeNumber(games, 5);
    for (std::size_t index = 0; index < counts.size(); ++index) {
        out.write(' ');
        out.writeNumber(counts[index], 5);
        out.write(' ');
        out.write(averages[index]);
    }
}

}  // namespace bsk
