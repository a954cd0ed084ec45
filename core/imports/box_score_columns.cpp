/*
 * Checks the cells of an import row that follow from other counts, and works out two-point goals
 * from all field goals. A cell goes through cellOf, which passes over absent columns and empty
 * cells, then is parsed as a whole or a decimal number and compared in integer arithmetic.
 * takeAllFieldGoals has to run on a row before checkDerivedColumns, which leaves it to report an
 * fgm or fga that is not a number. Problems are appended as text, so one row can give several.
 */
#include "core/imports/box_score_columns.h"

#include <array>
#include <optional>
#include <string_view>

#include "core/imports/printable_text.h"

namespace bsk {

namespace {

// A sum is at most 6 x 32767 (pts); more digits than this are no count.
constexpr std::size_t kLongestWhole = 9;
// Digits of a quotient's text that are compared (a spreadsheet's 15 significant digits fit).
constexpr std::size_t kMostDigits = 18;

struct Derived {
    ExportColumn column;
    std::string_view formula;  // as the messages name it
    std::string_view divisor;  // of a quotient: the counts that make it undefined when 0
};

// The order here is the order in which a row's problems are reported. Each column listed must be
// one that columnRatio gives a ratio for, since checkDerivedColumns uses the result without a
// test.
constexpr std::array<Derived, 14> kDerived{{
    {ExportColumn::Fgm, "fg2m + fg3m", ""},
    {ExportColumn::Fga, "fg2a + fg3a", ""},
    {ExportColumn::Reb, "oreb + dreb", ""},
    {ExportColumn::Pts, "ftm + 2 fg2m + 3 fg3m", ""},
    {ExportColumn::FtPct, "ftm / fta", "fta"},
    {ExportColumn::Fg2Pct, "fg2m / fg2a", "fg2a"},
    {ExportColumn::Fg3Pct, "fg3m / fg3a", "fg3a"},
    {ExportColumn::FgPct, "fgm / fga", "fga"},
    {ExportColumn::EfgPct, "(fgm + 0.5 fg3m) / fga", "fga"},
    {ExportColumn::TsPct, "pts / (2 (fga + 0.44 fta))", "fga + fta"},
    {ExportColumn::AstTov, "ast / tov", "tov"},
    {ExportColumn::Ppg, "pts / games", "games"},
    {ExportColumn::Rpg, "reb / games", "games"},
    {ExportColumn::Apg, "ast / games", "games"},
}};

std::string_view nameOf(ExportColumn column) {
    return columnInfo(column).name;
}

std::string shown(std::string_view text) {
    return "\"" + printableText(text, 30) + "\"";
}

// The row's cell of a column given a value: nothing when the header lacks the column or the
// cell is empty.
std::optional<std::string_view> cellOf(const ImportHeader& header,
                                       const std::vector<std::string>& fields,
                                       ExportColumn column) {
    const int at = header.of(column);
    // A row shorter than the header counts as having no value there. A cell of blanks alone is not
    // empty: it goes on to the parsers, which refuse it.
    if (at < 0 || static_cast<std::size_t>(at) >= fields.size()) return std::nullopt;
    const std::string& text = fields[static_cast<std::size_t>(at)];
    if (text.empty()) return std::nullopt;
    // The view points into fields, which must outlive it.
    return std::string_view(text);
}

// Takes digits only: "007" is 7, while "+7", "7.0" and " 7" give nothing. The length limit also
// keeps the value far from overflowing.
std::optional<std::int64_t> wholeValue(std::string_view text) {
    if (text.empty() || text.size() > kLongestWhole) return std::nullopt;
    std::int64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// A decimal text as its digits and the number of them after the mark: "0.750" is 750 and 3,
// "75%" 75 and 2, "0,75" (a decimal comma) 75 and 2. Blanks around are taken.
struct Decimal {
    std::int64_t digits = 0;
    // Counts the two places of a percent sign as well: "62.5%" is 625 and 3, the same value as
    // "0.625".
    int decimals = 0;
};

std::string_view withoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Without this return, substr would be given a position past the end and throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<Decimal> decimalValue(std::string_view text) {
    text = withoutBlanksAround(text);
    Decimal value;
    if (text.ends_with('%')) {
        // Trimmed again, so that a blank before the sign is taken, as in "75 %".
        text = withoutBlanksAround(text.substr(0, text.size() - 1));
        value.decimals = 2;
    }
    bool mark = false;
    std::size_t count = 0;
    for (const char character : text) {
        // Only the first mark is taken. A second one falls through to the digit test and is
        // refused, so "1.234,5" gives nothing, while "1,234" is read as 1.234.
        if ((character == '.' || character == ',') && !mark) {
            mark = true;
            continue;
        }
        // Leading and trailing zeros count towards the limit too; eighteen digits fit in 64 bits.
        if (character < '0' || character > '9' || ++count > kMostDigits) return std::nullopt;
        value.digits = value.digits * 10 + (character - '0');
        if (mark) ++value.decimals;
    }
    // Refuses a text without a digit, such as "%" or "."; ".5" and "5." are both taken.
    if (count == 0) return std::nullopt;
    return value;
}

// True when ratio (defined, at or above 0) rounded to the decimals of given, halves away from
// zero, is given.
// The numerator times 10^18 and more: 128 bits.
__extension__ using Wide = __int128;

bool roundsTo(Ratio ratio, Decimal given) {
    Wide scaled = ratio.numerator;
    // With eighteen digits after the mark and a percent sign this runs 20 times, and 10^20 is
    // already past 64 bits.
    for (int i = 0; i < given.decimals; ++i) scaled *= 10;
    const Wide divisor = ratio.divisor;
    // Adding half the divisor before the division rounds halves up; both sides are doubled to stay
    // in whole numbers. For 1 / 8 given as "0.13", scaled is 100 and (200 + 8) / 16 is 13, so it
    // agrees, and "0.12" does not. The divisor must be above 0, which the caller tests first.
    return (2 * scaled + divisor) / (2 * divisor) == given.digits;
}

}  // namespace

std::vector<std::string> derivedHeaderProblems(const ImportHeader& header) {
    std::vector<std::string> problems;
    if (header.has(ExportColumn::Reb) &&
        !(header.has(ExportColumn::Oreb) && header.has(ExportColumn::Dreb))) {
        problems.emplace_back("reb needs oreb and dreb");
    }
    return problems;
}

bool takeAllFieldGoals(const ImportHeader& header, const std::vector<std::string>& fields,
                       std::int32_t& fg2m, std::int32_t& fg2a, std::int32_t fg3m, std::int32_t fg3a,
                       std::vector<std::string>& problems) {
    struct Pair {
        ExportColumn all, two, three;
        // A reference to the caller's fg2m or fg2a, so setting it through a const Pair still
        // changes the caller's count.
        std::int32_t& twos;
        std::int32_t threes;
    };
    const std::array<Pair, 2> pairs{{
        {ExportColumn::Fgm, ExportColumn::Fg2m, ExportColumn::Fg3m, fg2m, fg3m},
        {ExportColumn::Fga, ExportColumn::Fg2a, ExportColumn::Fg3a, fg2a, fg3a},
    }};
    bool sound = true;
    for (const Pair& pair : pairs) {
        const std::optional<std::string_view> cell = cellOf(header, fields, pair.all);
        if (!cell) continue;
        const std::optional<std::int64_t> all = wholeValue(*cell);
        const std::string name(nameOf(pair.all));
        if (!all) {
            problems.push_back(name + " " + shown(*cell) + " is not a whole number");
            sound = false;
            // Goes on instead of returning, so that a bad fgm does not hide a bad fga.
            continue;
        }
        // Comes after the whole-number test, so a malformed fgm is refused even when fg2m is
        // given. The header decides, not the cell: an empty fg2m cell is not filled in from fgm.
        if (header.has(pair.two)) continue;  // checked against the sum with the others
        // An fgm of 9 with an fg3m of 3 gives an fg2m of 6. The limit below is on this difference,
        // not on the cell, so 33000 less 1000 is taken.
        const std::int64_t twos = *all - pair.threes;
        const std::string threes(nameOf(pair.three));
        if (twos < 0) {
            problems.push_back(name + " " + std::to_string(*all) + " is less than " + threes + " " +
                               std::to_string(pair.threes) + " (" + name +
                               " counts all field goals, three-pointers among them)");
            sound = false;
        } else if (twos > 32767) {
            problems.push_back(name + " " + std::to_string(*all) + " less " + threes + " " +
                               std::to_string(pair.threes) + " is more than 32767");
            sound = false;
        } else {
            pair.twos = static_cast<std::int32_t>(twos);
        }
    }
    return sound;
}

void checkDerivedColumns(const ImportHeader& header, const std::vector<std::string>& fields,
                         const PlayerFigures& row, std::vector<std::string>& problems) {
    for (const Derived& derived : kDerived) {
        const std::optional<std::string_view> cell = cellOf(header, fields, derived.column);
        if (!cell) continue;
        const std::string name(nameOf(derived.column));
        const Ratio ratio = *columnRatio(row, derived.column);
        // Sums are compared by the numerator alone, which relies on their ratio having a divisor
        // of 1.
        if (columnInfo(derived.column).kind == ColumnKind::Whole) {
            const std::optional<std::int64_t> given = wholeValue(*cell);
            if (!given) {
                // fgm and fga have been refused already when they are not numbers.
                if (derived.column != ExportColumn::Fgm && derived.column != ExportColumn::Fga) {
                    problems.push_back(name + " " + shown(*cell) + " is not a whole number");
                }
            } else if (*given != ratio.numerator) {
                problems.push_back(name + " " + std::to_string(*given) + " is not " +
                                   std::string(derived.formula) + " (" +
                                   std::to_string(ratio.numerator) + ")");
            }
            continue;
        }
        const std::optional<Decimal> given = decimalValue(*cell);
        if (!given) {
            problems.push_back(name + " " + shown(*cell) + " is not a decimal number (such as " +
                               (columnInfo(derived.column).decimals == 3 ? "0.750" : "1.5") + ")");
        } else if (ratio.divisor <= 0) {
            // Tested before roundsTo, which divides by it. A quotient without a value takes no
            // figure at all: with an fta of 0, even an ft_pct of "0.000" is refused.
            problems.push_back(
                name + " " + printableText(*cell, 30) + " is not " + std::string(derived.formula) +
                " (none: " + std::string(derived.divisor) + " is 0; leave the cell empty)");
        } else if (!roundsTo(ratio, *given)) {
            problems.push_back(name + " " + printableText(*cell, 30) + " is not " +
                               std::string(derived.formula) + " (" +
                               columnText(row, derived.column) + ")");
        }
    }
}

}  // namespace bsk
