#include "core/exports/leaders.h"

#include <algorithm>
#include <array>

#include "base/number_text.h"
#include "core/data/player_walk.h"
#include "core/exports/text_table.h"

namespace bsk {

namespace {

// a compared with b as exact ratios (both divisors above 0): below 0, 0 or above 0.
int compareRatios(Ratio a, Ratio b) {
    const std::int64_t left = a.numerator * b.divisor;
    const std::int64_t right = b.numerator * a.divisor;
    return left < right ? -1 : left > right ? 1 : 0;
}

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
                                const LeaderOptions& options) {
    std::vector<PlayerFigures> candidates;
    forEachPlayer(file, teamSelection, "LEADERS", [&](std::int16_t id, const RecordBuffer& record) {
        candidates.push_back(playerFigures(id, record));
    });
    return rankLeaders(std::move(candidates), options);
}

std::string leaderTable(const std::vector<Leader>& leaders, ExportColumn by) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"Rank", "ID", "Name", "Team", "Games", std::string(columnInfo(by).name)});
    for (const Leader& leader : leaders) {
        const PlayerFigures& figures = leader.figures;
        rows.push_back({wholeNumberText(leader.rank, 0), columnText(figures, ExportColumn::Id),
                        playerName(figures), columnText(figures, ExportColumn::Team),
                        columnText(figures, ExportColumn::Games), columnText(figures, by)});
    }
    return alignedTable(
        rows, {Align::Right, Align::Right, Align::Left, Align::Left, Align::Right, Align::Right});
}

}  // namespace bsk
