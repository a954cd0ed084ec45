/*
 * Gathers a player's counts, from the stored record or from a summed line, and gives each export
 * column as a number or as text. Both sources pass as a GameLine through setFigureCounts, which
 * makes the sums, so a season and a split are worked out alike. Numbers start from columnRatio,
 * texts from the record by way of storedText. The record must therefore be in figures before
 * setStoredFigureCounts is called or a text column is asked for.
 */
#include "core/exports/player_figures.h"

#include <array>
#include <cstdint>
#include <utility>

#include "base/cp437.h"
#include "base/text_format.h"
#include "core/data/player_statistics.h"

namespace bsk {

GameLine storedCounts(std::int32_t id, const RecordBuffer& record) {
    const auto count = [&record](NumberField field) { return recordNumber(record, field); };
    GameLine counts;
    counts.playerId = id;
    counts.games = count(NumberField::Games);
    counts.ftm = count(NumberField::FTMade);
    counts.fta = count(NumberField::FTAttempts);
    // FGMade and FGAttempts are taken as two-pointers alone, since setFigureCounts adds the threes
    // to them: 100 here and 40 in ThreeMade give an fgm of 140.
    counts.fg2m = count(NumberField::FGMade);
    counts.fg2a = count(NumberField::FGAttempts);
    counts.fg3m = count(NumberField::ThreeMade);
    counts.fg3a = count(NumberField::ThreeAttempts);
    counts.oreb = count(NumberField::OffRebounds);
    counts.dreb = count(NumberField::DefRebounds);
    counts.ast = count(NumberField::Assists);
    counts.stl = count(NumberField::Steals);
    counts.blk = count(NumberField::Blocks);
    counts.pf = count(NumberField::Fouls);
    counts.tov = count(NumberField::Turnovers);
    return counts;
}

// Overwrites every count and sum, so one PlayerFigures can serve player after player with nothing
// left from the last. counts.playerId is not looked at.
void setFigureCounts(PlayerFigures& figures, std::int32_t id, const GameLine& counts) {
    figures.id = id;
    figures.games = counts.games;
    figures.ftm = counts.ftm;
    figures.fta = counts.fta;
    figures.fg2m = counts.fg2m;
    figures.fg2a = counts.fg2a;
    figures.fg3m = counts.fg3m;
    figures.fg3a = counts.fg3a;
    figures.oreb = counts.oreb;
    figures.dreb = counts.dreb;
    figures.ast = counts.ast;
    figures.stl = counts.stl;
    figures.blk = counts.blk;
    figures.pf = counts.pf;
    figures.tov = counts.tov;
    // Made from the fields set above, so these lines must follow them. With ftm 5, fg2m 4 and fg3m
    // 2, fgm is 6 and pts is 5 + 8 + 6 = 19.
    figures.fgm = figures.fg2m + figures.fg3m;
    figures.fga = figures.fg2a + figures.fg3a;
    figures.reb = figures.oreb + figures.dreb;
    figures.pts = kFreeThrowPoints * figures.ftm + kFieldGoalPoints * figures.fg2m +
                  kThreePointerPoints * figures.fg3m;
}

void setStoredFigureCounts(PlayerFigures& figures, std::int32_t id) {
    setFigureCounts(figures, id, storedCounts(id, figures.record));
}

PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record, const GameLine& counts) {
    PlayerFigures figures;
    figures.record = record;
    setFigureCounts(figures, id, counts);
    return figures;
}

PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record) {
    return playerFigures(id, record, storedCounts(id, record));
}

void addFigures(PlayerFigures& total, const PlayerFigures& player) {
    // A count or sum left off this list would be missing from the total. Quotients are not stored
    // and need no adding: 1 of 2 and 3 of 4 make 4 of 6, not the mean of two percentages. The ID
    // and record of total stay as they are.
    for (auto member :
         {&PlayerFigures::games, &PlayerFigures::ftm, &PlayerFigures::fta, &PlayerFigures::fg2m,
          &PlayerFigures::fg2a, &PlayerFigures::fg3m, &PlayerFigures::fg3a, &PlayerFigures::oreb,
          &PlayerFigures::dreb, &PlayerFigures::ast, &PlayerFigures::stl, &PlayerFigures::blk,
          &PlayerFigures::pf, &PlayerFigures::tov, &PlayerFigures::fgm, &PlayerFigures::fga,
          &PlayerFigures::reb, &PlayerFigures::pts}) {
        total.*member += player.*member;
    }
}

std::string playerName(const PlayerFigures& figures) {
    std::string name = columnText(figures, ExportColumn::LastName);
    const std::string first = columnText(figures, ExportColumn::FirstName);
    if (!name.empty() && !first.empty()) name += ", ";
    return name + first;
}

std::optional<double> numericValue(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<Ratio> ratio = columnRatio(figures, column);
    if (!ratio || ratio->divisor <= 0) return std::nullopt;
    return static_cast<double>(ratio->numerator) / static_cast<double>(ratio->divisor);
}

std::optional<double> exportedValue(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<Ratio> ratio = columnRatio(figures, column);
    if (!ratio || ratio->divisor <= 0) return std::nullopt;
    const int decimals = columnInfo(column).decimals;
    // With three decimals, 2 of 3 is first 667, then 667 / 1000 = 0.667.
    return static_cast<double>(roundedScaled(*ratio, decimals)) /
           static_cast<double>(number_text::kPowersOfTen[static_cast<std::size_t>(decimals)]);
}

std::string_view storedText(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<TextField> field = textFieldOf(column);
    if (!field) return {};
    return withoutTrailingBlanks(recordText(figures.record, *field));
}

char* putNumberText(char* at, const PlayerFigures& figures, ExportColumn column) {
    // The writer of each column, from the one that knows its column when compiled.
    using Writer = char* (*)(char*, const PlayerFigures&);
    // The table is built in the order of kExportColumns but indexed by the enum's value below, so
    // the two orders must agree. Text columns get a writer that returns its argument, because the
    // putNumberText template does not compile for them.
    static constexpr auto kWriters = []<std::size_t... index>(std::index_sequence<index...>) {
        return std::array<Writer, sizeof...(index)>{[](char* to, const PlayerFigures& player) {
            constexpr ExportColumn each = kExportColumns[index].column;
            if constexpr (columnInfo(each).kind == ColumnKind::Text) {
                return to;
            } else {
                return putNumberText<each>(to, player);
            }
        }...};
    }
    (std::make_index_sequence<kExportColumns.size()>());
    return kWriters[static_cast<std::size_t>(column)](at, figures);
}

void appendColumnText(std::string& out, const PlayerFigures& figures, ExportColumn column) {
    if (columnInfo(column).kind == ColumnKind::Text) {
        cp437::appendUtf8(out, storedText(figures, column), cp437::LineControls::AsGlyphs);
        return;
    }
    // The end returned less the start is the length, 0 for an undefined quotient.
    char text[kNumberTextRoom];
    out.append(text, static_cast<std::size_t>(putNumberText(text, figures, column) - text));
}

std::string columnText(const PlayerFigures& figures, ExportColumn column) {
    std::string out;
    appendColumnText(out, figures, column);
    return out;
}

}  // namespace bsk
