/*
 * Derives a player's figures from the stored record and gives each export column its value, as a
 * number or as text. Numeric columns are first expressed as a ratio of whole numbers, counts
 * having the divisor 1, and are divided and rounded only at the end. Text and rounded values share
 * one integer rounding, so the exports agree on the last digit. A ratio whose divisor is not
 * positive is undefined: it yields no value, or empty text.
 */
#include "exports/player_figures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "common/short_copy.h"
#include "screen/cp437.h"

namespace bsk {

namespace {

constexpr std::array<std::int64_t, 4> kPowersOfTen{1, 10, 100, 1000};

// The table is indexed without a check, so decimals must be 0 to 3.
std::int64_t powerOfTen(int decimals) {
    return kPowersOfTen[static_cast<std::size_t>(decimals)];
}

// numerator / divisor scaled by 10^decimals and rounded, halves away from zero (divisor > 0).
std::int64_t roundedScaled(Ratio ratio, int decimals) {
    const std::int64_t scaled = ratio.numerator * powerOfTen(decimals);
    // Rounding works on the magnitude and the sign is put back last, which makes negative halves
    // move away from zero as well.
    const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
    std::int64_t whole;
    if (magnitude <= UINT32_MAX && ratio.divisor <= UINT32_MAX) {
        // The usual size (counts of 16 bits): a 32-bit division, several times faster.
        const auto dividend = static_cast<std::uint32_t>(magnitude);
        const auto divisor = static_cast<std::uint32_t>(ratio.divisor);
        // The remainder is doubled in 64 bits because it could overflow 32. For 1 / 8 with 2
        // decimals, 100 / 8 is 12 with remainder 4, and 8 >= 8 rounds up to 13, that is 0.13.
        whole = dividend / divisor + (2 * std::uint64_t{dividend % divisor} >= divisor ? 1 : 0);
    } else {
        whole = magnitude / ratio.divisor;
        if (2 * (magnitude % ratio.divisor) >= ratio.divisor) ++whole;
    }
    return scaled < 0 ? -whole : whole;
}

// Returns the end of the digits; no terminating NUL is written. The caller provides
// kNumberTextRoom bytes at the position.
char* putWhole(char* at, std::int64_t value) {
    return std::to_chars(at, at + kNumberTextRoom, value).ptr;
}

// Returns the position unchanged for an undefined ratio, so nothing is written and the field stays
// empty.
char* putRatio(char* at, Ratio ratio, int decimals) {
    if (ratio.divisor <= 0) return at;
    const std::int64_t rounded = roundedScaled(ratio, decimals);
    const std::int64_t magnitude = rounded < 0 ? -rounded : rounded;
    if (rounded < 0) *at++ = '-';  // a value that rounds to zero has no sign
    // The digits from the last, the point before the last decimals, at least one before it.
    char digits[kNumberTextRoom];
    char* const end = digits + sizeof digits;
    char* first = end;
    auto rest = static_cast<std::uint64_t>(magnitude);
    // The loop goes on past the last nonzero digit until one digit stands before the point. A
    // rounded 5 with 2 decimals puts 5, 0, the point and 0 from right to left: 0.05. With 0
    // decimals no point is put.
    for (int count = 0; rest > 0 || count <= decimals; ++count) {
        if (count == decimals && count > 0) *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    const auto length = static_cast<std::size_t>(end - first);
    copyShort(at, first, length);
    return at + length;
}

void appendRatio(std::string& out, Ratio ratio, int decimals) {
    char text[kNumberTextRoom];
    out.append(text, static_cast<std::size_t>(putRatio(text, ratio, decimals) - text));
}

// An empty result marks a column that has no stored text, which storedText then gives as empty.
std::optional<TextField> textFieldOf(ExportColumn column) {
    switch (column) {
        case ExportColumn::LastName:
            return TextField::LastName;
        case ExportColumn::FirstName:
            return TextField::FirstName;
        case ExportColumn::Team:
            return TextField::Team;
        case ExportColumn::Comments:
            return TextField::Comments;
        default:
            return std::nullopt;
    }
}

// A count as a ratio over 1, so that counts and quotients can be returned by the same function.
Ratio whole(std::int64_t value) {
    return {value, 1};
}

}  // namespace

PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record) {
    PlayerFigures figures;
    figures.id = id;
    figures.record = record;
    const auto count = [&record](NumberField field) { return recordNumber(record, field); };
    figures.games = count(NumberField::Games);
    figures.ftm = count(NumberField::FTMade);
    figures.fta = count(NumberField::FTAttempts);
    figures.fg2m = count(NumberField::FGMade);
    figures.fg2a = count(NumberField::FGAttempts);
    figures.fg3m = count(NumberField::ThreeMade);
    figures.fg3a = count(NumberField::ThreeAttempts);
    figures.oreb = count(NumberField::OffRebounds);
    figures.dreb = count(NumberField::DefRebounds);
    figures.ast = count(NumberField::Assists);
    figures.stl = count(NumberField::Steals);
    figures.blk = count(NumberField::Blocks);
    figures.pf = count(NumberField::Fouls);
    figures.tov = count(NumberField::Turnovers);
    // The stored field goals are the two-point ones alone here, so the threes are added to get all
    // field goals, made and attempted.
    figures.fgm = figures.fg2m + figures.fg3m;
    figures.fga = figures.fg2a + figures.fg3a;
    figures.reb = figures.oreb + figures.dreb;
    // For example, 4 free throws, 5 twos and 2 threes give 4 + 10 + 6 = 20 points.
    figures.pts = figures.ftm + 2 * figures.fg2m + 3 * figures.fg3m;
    return figures;
}

// Adds the counts and the sums derived from them; the id and record of the total stay as they
// were. Percentages and averages computed from the total therefore come from summed counts and are
// not means of the players' own percentages.
void addFigures(PlayerFigures& total, const PlayerFigures& player) {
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
    // The comma is put only between two names; a player with one name stored gets just that name.
    if (!name.empty() && !first.empty()) name += ", ";
    return name + first;
}

// Text columns give no ratio. The divisor can be zero, for example with no attempts or no games,
// and callers must check it before dividing.
std::optional<Ratio> columnRatio(const PlayerFigures& f, ExportColumn column) {
    switch (column) {
        case ExportColumn::Id:
            return whole(f.id);
        case ExportColumn::Games:
            return whole(f.games);
        case ExportColumn::Ftm:
            return whole(f.ftm);
        case ExportColumn::Fta:
            return whole(f.fta);
        case ExportColumn::FtPct:
            return Ratio{f.ftm, f.fta};
        case ExportColumn::Fg2m:
            return whole(f.fg2m);
        case ExportColumn::Fg2a:
            return whole(f.fg2a);
        case ExportColumn::Fg2Pct:
            return Ratio{f.fg2m, f.fg2a};
        case ExportColumn::Fg3m:
            return whole(f.fg3m);
        case ExportColumn::Fg3a:
            return whole(f.fg3a);
        case ExportColumn::Fg3Pct:
            return Ratio{f.fg3m, f.fg3a};
        case ExportColumn::Fgm:
            return whole(f.fgm);
        case ExportColumn::Fga:
            return whole(f.fga);
        case ExportColumn::FgPct:
            return Ratio{f.fgm, f.fga};
        case ExportColumn::EfgPct:  // (fgm + 0.5 fg3m) / fga
            // Doubled above and below to stay in whole numbers: 7 field goals, 2 of them threes,
            // in 16 attempts give 16 / 32 = 0.5.
            return Ratio{2 * f.fgm + f.fg3m, 2 * f.fga};
        case ExportColumn::TsPct:  // pts / (2 (fga + 0.44 fta)), times 25 / 25
            // The factor 25 turns 0.44 into a whole number: 2 * 25 * 0.44 = 22. With 20 points, 16
            // field goal attempts and 5 free throw attempts this is 500 / 910, about 0.549.
            return Ratio{25 * f.pts, 50 * f.fga + 22 * f.fta};
        case ExportColumn::Oreb:
            return whole(f.oreb);
        case ExportColumn::Dreb:
            return whole(f.dreb);
        case ExportColumn::Reb:
            return whole(f.reb);
        case ExportColumn::Ast:
            return whole(f.ast);
        case ExportColumn::Stl:
            return whole(f.stl);
        case ExportColumn::Blk:
            return whole(f.blk);
        case ExportColumn::Pf:
            return whole(f.pf);
        case ExportColumn::Tov:
            return whole(f.tov);
        case ExportColumn::AstTov:
            return Ratio{f.ast, f.tov};
        case ExportColumn::Pts:
            return whole(f.pts);
        case ExportColumn::Ppg:
            return Ratio{f.pts, f.games};
        case ExportColumn::Rpg:
            return Ratio{f.reb, f.games};
        case ExportColumn::Apg:
            return Ratio{f.ast, f.games};
        case ExportColumn::LastName:
        case ExportColumn::FirstName:
        case ExportColumn::Team:
        case ExportColumn::Comments:
            break;
    }
    return std::nullopt;
}

// The full quotient, without the rounding to the column's decimals that exportedValue applies.
std::optional<double> numericValue(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<Ratio> ratio = columnRatio(figures, column);
    if (!ratio || ratio->divisor <= 0) return std::nullopt;
    return static_cast<double>(ratio->numerator) / static_cast<double>(ratio->divisor);
}

std::optional<double> exportedValue(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<Ratio> ratio = columnRatio(figures, column);
    if (!ratio || ratio->divisor <= 0) return std::nullopt;
    const int decimals = columnInfo(column).decimals;
    // Rounded as a whole number first, then scaled back: 2 / 3 with 3 decimals becomes 667 / 1000,
    // the same 0.667 that the text form shows.
    return static_cast<double>(roundedScaled(*ratio, decimals)) /
           static_cast<double>(powerOfTen(decimals));
}

std::string_view storedText(const PlayerFigures& figures, ExportColumn column) {
    const std::optional<TextField> field = textFieldOf(column);
    if (!field) return {};
    const std::string_view text = recordText(figures.record, *field);
    // Only trailing blanks are cut; leading ones stay, and a field of nothing but blanks becomes
    // empty.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

char* putNumberText(char* at, const PlayerFigures& figures, ExportColumn column) {
    const ColumnInfo& info = columnInfo(column);
    if (info.kind == ColumnKind::Text) return at;
    // Dereferenced without a check: columnRatio has a value for each column other than the four
    // texts, which have returned above.
    const Ratio ratio = *columnRatio(figures, column);
    return info.kind == ColumnKind::Whole ? putWhole(at, ratio.numerator)
                                          : putRatio(at, ratio, info.decimals);
}

// Appends to what out already holds, which lets a CSV row be built in place. Texts are converted
// from code page 437 to UTF-8; numbers are formatted in a local buffer first, and an undefined
// quotient adds nothing.
void appendColumnText(std::string& out, const PlayerFigures& figures, ExportColumn column) {
    if (columnInfo(column).kind == ColumnKind::Text) {
        cp437::appendUtf8(out, storedText(figures, column), cp437::LineControls::AsGlyphs);
        return;
    }
    char text[kNumberTextRoom];
    out.append(text, static_cast<std::size_t>(putNumberText(text, figures, column) - text));
}

std::string columnText(const PlayerFigures& figures, ExportColumn column) {
    std::string out;
    appendColumnText(out, figures, column);
    return out;
}

// For a ratio that is not a column of its own; the text is empty when the divisor is zero or
// negative.
std::string ratioText(Ratio ratio, int decimals) {
    std::string out;
    appendRatio(out, ratio, decimals);
    return out;
}

}  // namespace bsk
