/*
 * Ranks players by one export column and lays the result out as a text table. rankLeaders and
 * findLeaders offer players one at a time to a LeaderRanking, which now and then sorts and trims
 * what it holds, and its leaders() gives the final list that leaderTable formats. Values are
 * compared as exact ratios, so rounding in the printed figures cannot make or break a tie.
 */
#include "core/exports/leaders.h"

#include <algorithm>
#include <array>

#include "base/number_text.h"
#include "core/exports/text_table.h"

namespace bsk {

namespace {

// a compared with b as exact ratios (both divisors above 0): below 0, 0 or above 0.
int compareRatios(Ratio a, Ratio b) {
    // Cross products avoid division: for 1/2 against 2/3, 3 is less than 4, so the result is -1.
    const std::int64_t left = a.numerator * b.divisor;
    const std::int64_t right = b.numerator * a.divisor;
    return left < right ? -1 : left > right ? 1 : 0;
}

}  // namespace

// Top 10 gives a limit of 1024, top 1000 one of 2000.
LeaderRanking::LeaderRanking(const LeaderOptions& options)
    : options_(options),
      limit_(std::max<std::size_t>(kLeastLimit, 2 * static_cast<std::size_t>(options.top))) {}

void LeaderRanking::offer(const PlayerFigures& figures, std::string_view file) {
    if (figures.games < options_.minGames) return;
    const std::optional<Ratio> value = columnRatio(figures, options_.by);
    // compareRatios needs a divisor above 0: a negative one would reverse its answer.
    if (!value || value->divisor <= 0) return;
    // Below the value at the last cut: ranked past top whatever comes after.
    if (cutValue_ && compareRatios(*value, *cutValue_) < 0) return;
    kept_.push_back({*value, order_++, figures, std::string(file)});
    if (kept_.size() >= limit_) {
        cut();
        // Ties at the cut are all kept: room for as many again before the next cut.
        limit_ = std::max(limit_, 2 * kept_.size());
    }
}

void LeaderRanking::cut() {
    std::sort(kept_.begin(), kept_.end(), [](const Ranked& a, const Ranked& b) {
        const int order = compareRatios(a.value, b.value);
        // std::sort may reorder equal elements, so the arrival number settles ties.
        return order != 0 ? order > 0 : a.order < b.order;
    });
    std::size_t index = 0;
    int rank = 0;
    // With top 2 and values 30, 25, 25, 20 the ranks run 1, 2, 2, 4: the loop stops at index 3 and
    // the three before it stay.
    for (; index < kept_.size(); ++index) {
        const bool tied =
            index > 0 && compareRatios(kept_[index].value, kept_[index - 1].value) == 0;
        if (!tied) rank = static_cast<int>(index) + 1;
        if (rank > options_.top) break;
    }
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(index), kept_.end());
    // With fewer than top players kept, a low value may still rank, so no cut value is set.
    if (kept_.size() >= static_cast<std::size_t>(options_.top)) {
        cutValue_ = kept_[static_cast<std::size_t>(options_.top) - 1].value;
    }
}

std::vector<Leader> LeaderRanking::leaders() {
    // Players offered since the last cut are still unsorted and untrimmed.
    cut();
    std::vector<Leader> leaders;
    for (std::size_t index = 0; index < kept_.size(); ++index) {
        // Only figures and file of the previous entry have been moved from; its value can still be
        // compared.
        const bool tied =
            index > 0 && compareRatios(kept_[index].value, kept_[index - 1].value) == 0;
        const int rank = tied ? leaders.back().rank : static_cast<int>(index) + 1;
        leaders.push_back({rank, std::move(kept_[index].figures), std::move(kept_[index].file)});
    }
    // cutValue_ and order_ stay as they are, so another ranking needs a new LeaderRanking.
    kept_.clear();
    return leaders;
}

std::vector<Leader> rankLeaders(std::vector<PlayerFigures> candidates,
                                const LeaderOptions& options) {
    LeaderRanking ranking(options);
    for (const PlayerFigures& figures : candidates) ranking.offer(figures);
    return ranking.leaders();
}

std::vector<Leader> findLeaders(DataFile& file, std::string_view teamSelection,
                                const LeaderOptions& options, const SplitTotals* split) {
    LeaderRanking ranking(options);
    forEachPlayerFigures(file, teamSelection, "LEADERS", split,
                         [&](const PlayerFigures& figures) { ranking.offer(figures); });
    return ranking.leaders();
}

std::string leaderTable(const std::vector<Leader>& leaders, ExportColumn by) {
    // A league's table names each player's file before the ID of that file.
    const bool withFile = std::any_of(leaders.begin(), leaders.end(),
                                      [](const Leader& leader) { return !leader.file.empty(); });
    std::vector<std::string> heading{"Rank", "ID",    "Name",
                                     "Team", "Games", std::string(columnInfo(by).name)};
    std::vector<Align> align{Align::Right, Align::Right, Align::Left,
                             Align::Left,  Align::Right, Align::Right};
    if (withFile) {
        // Heading, alignment and each row take the file at index 1, which keeps the columns in
        // step.
        heading.insert(heading.begin() + 1, "File");
        align.insert(align.begin() + 1, Align::Left);
    }
    std::vector<std::vector<std::string>> rows;
    rows.push_back(std::move(heading));
    for (const Leader& leader : leaders) {
        const PlayerFigures& figures = leader.figures;
        std::vector<std::string> row{wholeNumberText(leader.rank, 0),
                                     columnText(figures, ExportColumn::Id),
                                     playerName(figures),
                                     columnText(figures, ExportColumn::Team),
                                     columnText(figures, ExportColumn::Games),
                                     columnText(figures, by)};
        if (withFile) row.insert(row.begin() + 1, leader.file);
        rows.push_back(std::move(row));
    }
    return alignedTable(rows, align);
}

}  // namespace bsk
