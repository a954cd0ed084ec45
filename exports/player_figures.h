#pragma once
// The export's figures of one player: the stored counts, their sums and the derived quotients,
// computed from a player record exactly (every quotient is a ratio of whole numbers), and the
// texts of the export's columns. The export, the leaders and the season page all take their
// values from here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/player_record.h"
#include "exports/export_columns.h"

namespace bsk {

// A quotient of whole numbers, kept exact. Defined only when the divisor is above 0.
struct Ratio {
    std::int64_t numerator = 0;
    std::int64_t divisor = 1;
};

struct PlayerFigures {
    std::int32_t id = 0;  // the record number
    RecordBuffer record{};
    // The stored counts (16-bit, negative only in a damaged file), 64-bit here so that the
    // totals of a whole file fit too.
    std::int64_t games = 0, ftm = 0, fta = 0, fg2m = 0, fg2a = 0, fg3m = 0, fg3a = 0;
    std::int64_t oreb = 0, dreb = 0, ast = 0, stl = 0, blk = 0, pf = 0, tov = 0;
    // The sums: fgm = fg2m + fg3m, fga = fg2a + fg3a, reb = oreb + dreb,
    // pts = ftm + 2 fg2m + 3 fg3m.
    std::int64_t fgm = 0, fga = 0, reb = 0, pts = 0;
};

// The figures of the player in record, whose record number is id.
PlayerFigures playerFigures(std::int32_t id, const RecordBuffer& record);

// Adds the counts and sums of player to total; total's quotients are then those of the sums
// (the totals line of a report).
void addFigures(PlayerFigures& total, const PlayerFigures& player);

// "Last, First" as the export gives the names; the one that is not blank alone.
std::string playerName(const PlayerFigures& figures);

// The exact ratio of a Quotient column, or of a Whole column (over 1); nothing for a text
// column.
std::optional<Ratio> columnRatio(const PlayerFigures& figures, ExportColumn column);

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
inline constexpr std::size_t kNumberTextRoom = 24;
char* putNumberText(char* at, const PlayerFigures& figures, ExportColumn column);
std::string columnText(const PlayerFigures& figures, ExportColumn column);

// The text of numerator / divisor with decimals places, rounded as above; empty when the
// divisor is 0 or less.
std::string ratioText(Ratio ratio, int decimals);

// The stored text of a text column (code page 437, trailing blanks removed).
std::string_view storedText(const PlayerFigures& figures, ExportColumn column);

}  // namespace bsk
