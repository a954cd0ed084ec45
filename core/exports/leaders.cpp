#include "core/exports/leaders.h"

#include <algorithm>
#include <array>

#include "base/number_text.h"
#include "base/utf8.h"

namespace bsk {

namespace {

// a compared with b as exact ratios (both divisors above 0): below 0, 0 or above 0.
int compareRatios(Ratio a, Ratio b) {
    const std::int64_t left = a.numerator * b.divisor;
    const std::int64_t right = b.numerator * a.divisor;
    return left < right ? -1 : left > right ? 1 : 0;
}

enum class Align { Left, Right };

}  // namespace

std::vector<Leader> rankLeaders(std::vector<PlayerFigures> candidates,
                                const LeaderOptions& options) {
    struct Ranked {
        Ratio value;
        PlayerFigures figures;
    };
    std::vector<Ranked> ranked;
    for (PlayerFigures& figures : candidates) {
        if (figures.games < options.minGames) continue;
        const std::optional<Ratio> value = columnRatio(figures, options.by);
        if (!value || value->divisor <= 0) continue;
        ranked.push_back({*value, std::move(figures)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        const int order = compareRatios(a.value, b.value);
        return order != 0 ? order > 0 : a.figures.id < b.figures.id;
    });
    std::vector<Leader> leaders;
    for (std::size_t index = 0; index < ranked.size(); ++index) {
        const bool tied =
            index > 0 && compareRatios(ranked[index].value, ranked[index - 1].value) == 0;
        const int rank = tied ? leaders.back().rank : static_cast<int>(index) + 1;
        if (rank > options.top) break;
        leaders.push_back({rank, std::move(ranked[index].figures)});
    }
    return leaders;
}

std::vector<Leader> findLeaders(DataFile& file, std::string_view teamSelection,
                                const LeaderOptions& options, const SplitTotals* split) {
    std::vector<PlayerFigures> candidates;
    forEachPlayerFigures(file, teamSelection, "LEADERS", split,
                         [&](const PlayerFigures& figures) { candidates.push_back(figures); });
    return rankLeaders(std::move(candidates), options);
}

std::string leaderTable(const std::vector<Leader>& leaders, ExportColumn by) {
    constexpr std::size_t kColumns = 6;
    const std::array<Align, kColumns> align{Align::Right, Align::Right, Align::Left,
                                            Align::Left,  Align::Right, Align::Right};
    std::vector<std::array<std::string, kColumns>> rows;
    rows.push_back({"Rank", "ID", "Name", "Team", "Games", std::string(columnInfo(by).name)});
    for (const Leader& leader : leaders) {
        const PlayerFigures& figures = leader.figures;
        rows.push_back({wholeNumberText(leader.rank, 0), columnText(figures, ExportColumn::Id),
                        playerName(figures), columnText(figures, ExportColumn::Team),
                        columnText(figures, ExportColumn::Games), columnText(figures, by)});
    }
    std::array<std::size_t, kColumns> widths{};
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            widths[column] = std::max(widths[column], utf8::codePointCount(row[column]));
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < kColumns; ++column) {
            const std::size_t padding = widths[column] - utf8::codePointCount(row[column]);
            if (column > 0) line += "  ";
            if (align[column] == Align::Right) line.append(padding, ' ');
            line += row[column];
            if (align[column] == Align::Left) line.append(padding, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        table += line + "\n";
    }
    return table;
}

}  // namespace bsk
