#pragma once
// The export's figures of one player: the counts, their sums and the derived quotients, computed
// exactly (every quotient is a ratio of whole numbers), with the texts of the player record, and
// the texts of the export's columns. The counts are the record's stored totals, or for a split
// the player's lines of the game log summed. The export, the leaders and the season page all take
// their values from here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "core/data/player_record.h"
#include "core/exports/export_columns.h"
#include "core/gamelog/game_types.h"

namespace bsk {

struct PlayerFigures {
    std::int32_t id = 0;    // the record number
    RecordBuffer record{};  // the names, the team and the comments
    // The counts: stored ones are 16-bit (negative only in a damaged file), 64-bit here so that
    // the totals of a whole file fit too.
    std::int64_t games = 0, ftm = 0, fta = 0, fg2m = 0, fg2a = 0, fg3m = 0, fg3a = 0;
    std::int64_t oreb = 0, dreb = 0, ast = 0, stl = 0, blk = 0, pf = 0, tov = 0;
    // The sums: fgm = fg2m + fg3m, fga = fg2a + fg3a, reb = oreb + dreb,
    // pts = ftm + 2 fg2m + 3 fg3m.
    std::int64_t fgm = 0, fga = 0, reb = 0, pts = 0;
};

// The figures of the player in record, whose record number is id, from its stored counts.
PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record);
// The same player's figures from counts instead (a split: the player's lines summed); the
// texts are the record's.
PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record, const GameLine& counts);

// The stored counts of record as a line (its player ID id).
GameLine storedCounts(std::int32_t id, const RecordBuffer& record);

// Sets the ID, the counts and the sums of figures, whose record is in place already: from
// counts, or from the record's stored counts. A walk that reads each record into figures
// itself makes the figures of every player without a copy of the record.
void setFigureCounts(PlayerFigures& figures, std::int32_t id, const GameLine& counts);
void setStoredFigureCounts(PlayerFigures& figures, std::int32_t id);

// Adds the counts and sums of player to total; total's quotients are then those of the sums
// (the totals line of a report).
void addFigures(PlayerFigures& total, const PlayerFigures& player);

// "Last, First" as the export gives the names; the one that is not blank alone.
std::string playerName(const PlayerFigures& figures);

// The exact ratio of a Quotient column, or of a Whole column (over 1); nothing for a text
// column. The one definition of every column's value. Inline so that for a column known when
// compiled (the CSV row writer) it is the formula alone.
constexpr Ratio wholeRatio(std::int64_t value) {
    return {value, 1};
}
[[gnu::always_inline]] constexpr std::optional<Ratio> columnRatio(const PlayerFigures& f,
                                                                  ExportColumn column) {
    switch (column) {
        case ExportColumn::Id:
            return wholeRatio(f.id);
        case ExportColumn::Games:
            return wholeRatio(f.games);
        case ExportColumn::Ftm:
            return wholeRatio(f.ftm);
        case ExportColumn::Fta:
            return wholeRatio(f.fta);
        case ExportColumn::FtPct:
            return Ratio{f.ftm, f.fta};
        case ExportColumn::Fg2m:
            return wholeRatio(f.fg2m);
        case ExportColumn::Fg2a:
            return wholeRatio(f.fg2a);
        case ExportColumn::Fg2Pct:
            return Ratio{f.fg2m, f.fg2a};
        case ExportColumn::Fg3m:
            return wholeRatio(f.fg3m);
        case ExportColumn::Fg3a:
            return wholeRatio(f.fg3a);
        case ExportColumn::Fg3Pct:
            return Ratio{f.fg3m, f.fg3a};
        case ExportColumn::Fgm:
            return wholeRatio(f.fgm);
        case ExportColumn::Fga:
            return wholeRatio(f.fga);
        case ExportColumn::FgPct:
            return Ratio{f.fgm, f.fga};
        case ExportColumn::EfgPct:  // (fgm + 0.5 fg3m) / fga
            return Ratio{2 * f.fgm + f.fg3m, 2 * f.fga};
        case ExportColumn::TsPct:  // pts / (2 (fga + 0.44 fta)), times 25 / 25
            return Ratio{25 * f.pts, 50 * f.fga + 22 * f.fta};
        case ExportColumn::Oreb:
            return wholeRatio(f.oreb);
        case ExportColumn::Dreb:
            return wholeRatio(f.dreb);
        case ExportColumn::Reb:
            return wholeRatio(f.reb);
        case ExportColumn::Ast:
            return wholeRatio(f.ast);
        case ExportColumn::Stl:
            return wholeRatio(f.stl);
        case ExportColumn::Blk:
            return wholeRatio(f.blk);
        case ExportColumn::Pf:
            return wholeRatio(f.pf);
        case ExportColumn::Tov:
            return wholeRatio(f.tov);
        case ExportColumn::AstTov:
            return Ratio{f.ast, f.tov};
        case ExportColumn::Pts:
            return wholeRatio(f.pts);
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

// The exact value of a numeric column; nothing for a text column or a quotient whose divisor
// is 0 or less.
std::optional<double> numericValue(const PlayerFigures& figures, ExportColumn column);

// The value as the export gives it: a whole number as it is, a quotient rounded to its
// column's decimals (the nearest double of the exported text); nothing where numericValue
// gives nothing.
std::optional<double> exportedValue(const PlayerFigures& figures, ExportColumn column);

// Appends the export text of a column: a stored text as UTF-8 without its trailing blanks
// (every control byte as its glyph), a whole number in decimal, a quotient rounded to its
// column's decimals from the exact value (halves away from zero, no "-0"), nothing for an
// undefined quotient.
void appendColumnText(std::string& out, const PlayerFigures& figures, ExportColumn column);

// The text of a numeric column as appendColumnText gives it, written at at, which has room for
// kNumberTextRoom characters; returns the end. Nothing is written for a text column.
char* putNumberText(char* at, const PlayerFigures& figures, ExportColumn column);

// putNumberText of a numeric column known when compiled: its formula and decimals folded in.
template <ExportColumn column>
[[gnu::always_inline]] inline char* putNumberText(char* at, const PlayerFigures& figures) {
    constexpr ColumnInfo info = columnInfo(column);
    static_assert(info.kind != ColumnKind::Text);
    const Ratio ratio = *columnRatio(figures, column);
    if constexpr (info.kind == ColumnKind::Whole) {
        return putWhole(at, ratio.numerator);
    } else {
        return putRatio<info.decimals>(at, ratio);
    }
}
std::string columnText(const PlayerFigures& figures, ExportColumn column);

// The record's field of a text column; nothing for a numeric column.
constexpr std::optional<TextField> textFieldOf(ExportColumn column) {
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

// The stored text of a text column (code page 437, trailing blanks removed).
std::string_view storedText(const PlayerFigures& figures, ExportColumn column);

}  // namespace bsk
