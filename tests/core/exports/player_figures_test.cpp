/*
 * Checks the figures computed from a player record and the ways to read a column of them: as text,
 * as exported number and as exact number. Records are built in memory with chosen counts, and
 * playerFigures turns each into the figures under test. Texts and exported numbers are rounded to
 * the decimals of their column, while numericValue keeps the full quotient. An undefined value is
 * an empty text and an empty optional.
 */
#include "core/exports/player_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bsk {
namespace {

struct FigureCase {
    const char* what;
    RecordBuffer record;
    ExportColumn column;
    // The expected text; empty means that the column has no value for this record.
    std::string text;
};

// A player record holding only the given counts.
RecordBuffer counts(std::initializer_list<std::pair<NumberField, std::int16_t>> values) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    for (const auto& [field, value] : values) record.setNumber(field, value);
    return buffer;
}

using F = NumberField;
using C = ExportColumn;

TEST(PlayerFigures, ColumnTextsRoundFromTheExactQuotient) {
    // Ties round away from zero: 1/4 gives 0.3 and 1/8 gives 0.13, where printf would round to
    // even and give 0.2 and 0.12. A negative value that rounds to zero loses its sign: -1/40 gives
    // 0.0. FGMade and FGAttempts hold two-pointers only, so the field goal percentage is (3 + 2) /
    // (7 + 5) = 0.417. The full line has 34 points, and 34 / (2 * (25 + 0.44 * 10)) = 34 / 58.8 =
    // 0.578.
    const std::vector<FigureCase> cases = {
        {"exact three decimals", counts({{F::FTAttempts, 8}, {F::FTMade, 1}}), C::FtPct, "0.125"},
        {"two thirds", counts({{F::FTAttempts, 3}, {F::FTMade, 2}}), C::FtPct, "0.667"},
        {"half up at one decimal", counts({{F::Games, 4}, {F::FTMade, 1}}), C::Ppg, "0.3"},
        {"half up at 0.375", counts({{F::Games, 8}, {F::FTMade, 3}}), C::Ppg, "0.4"},
        {"half at two decimals", counts({{F::Assists, 1}, {F::Turnovers, 8}}), C::AstTov, "0.13"},
        {"half below zero away from zero", counts({{F::Games, 4}, {F::FTMade, -1}}), C::Ppg,
         "-0.3"},
        {"rounds to zero without a sign", counts({{F::Games, 40}, {F::FTMade, -1}}), C::Ppg, "0.0"},
        {"tiny negative percentage", counts({{F::FTAttempts, 3000}, {F::FTMade, -1}}), C::FtPct,
         "0.000"},
        {"zero attempts: empty", counts({{F::FTMade, 3}}), C::FtPct, ""},
        {"negative attempts: empty", counts({{F::FTAttempts, -5}, {F::FTMade, 3}}), C::FtPct, ""},
        {"no games: no per-game value", counts({{F::FTMade, 3}}), C::Ppg, ""},
        {"negative games: no per-game value", counts({{F::Games, -2}, {F::Assists, 3}}), C::Apg,
         ""},
        {"made above attempted", counts({{F::FTAttempts, 5}, {F::FTMade, 10}}), C::FtPct, "2.000"},
        {"no turnovers: no ratio", counts({{F::Assists, 7}}), C::AstTov, ""},
        {"points of all kinds",
         counts({{F::FTMade, 32767}, {F::FGMade, 32767}, {F::ThreeMade, 32767}}), C::Pts, "196602"},
        {"rebounds past 16 bits", counts({{F::OffRebounds, 32767}, {F::DefRebounds, 32767}}),
         C::Reb, "65534"},
        {"negative count as stored", counts({{F::Assists, -32768}}), C::Ast, "-32768"},
        {"field goals are two- and three-pointers",
         counts({{F::FGAttempts, 7}, {F::FGMade, 3}, {F::ThreeAttempts, 5}, {F::ThreeMade, 2}}),
         C::FgPct, "0.417"},
        {"effective field goals",
         counts({{F::FGAttempts, 2}, {F::FGMade, 1}, {F::ThreeAttempts, 2}, {F::ThreeMade, 1}}),
         C::EfgPct, "0.625"},
        {"true shooting", counts({{F::FTAttempts, 2}, {F::FTMade, 1}}), C::TsPct, "0.568"},
        {"true shooting of a full line",
         counts({{F::FTAttempts, 10},
                 {F::FTMade, 8},
                 {F::FGAttempts, 20},
                 {F::FGMade, 10},
                 {F::ThreeAttempts, 5},
                 {F::ThreeMade, 2}}),
         C::TsPct, "0.578"},
        {"true shooting without attempts", counts({}), C::TsPct, ""},
        {"large totals per game",
         counts({{F::Games, 3}, {F::FGMade, 32767}, {F::ThreeMade, 32767}}), C::Ppg, "54611.7"},
        {"rebounds per game", counts({{F::Games, 6}, {F::OffRebounds, 1}, {F::DefRebounds, 2}}),
         C::Rpg, "0.5"},
    };
    for (const FigureCase& figureCase : cases) {
        const PlayerFigures figures = playerFigures(7, figureCase.record);
        EXPECT_EQ(columnText(figures, figureCase.column), figureCase.text) << figureCase.what;
        // Text and number must agree on what is undefined, or CSV and JSON would differ.
        EXPECT_EQ(exportedValue(figures, figureCase.column).has_value(), !figureCase.text.empty())
            << figureCase.what;
        if (!figureCase.text.empty()) {
            // Compared exactly: the exported number is the rounded one, so two thirds must be the
            // double nearest to 0.667, not 0.6666...
            EXPECT_EQ(*exportedValue(figures, figureCase.column), std::stod(figureCase.text))
                << figureCase.what;
        }
    }
}

TEST(PlayerFigures, NumericValuesAreExactAndTextsAreClean) {
    RecordBuffer buffer = counts({{F::Games, 3}, {F::FTMade, 1}});
    PlayerRecord record(buffer);
    record.setText(TextField::LastName, "O'NEIL, \"JR\"        ");
    // The literal is split because 'a' is a hex digit and would be read as part of the \x82
    // escape. Byte 0x82 becomes é, and the escape character becomes a visible arrow, so a terminal
    // does not run the "[2J" after it as a command.
    record.setText(TextField::FirstName,
                   "L\x82"
                   "a\x1B[2J  ");
    record.setText(TextField::Team, "Hawks               ");
    const PlayerFigures figures = playerFigures(12, buffer);
    // The unrounded quotient, where the text of this column would be 0.3.
    EXPECT_DOUBLE_EQ(*numericValue(figures, C::Ppg), 1.0 / 3.0);
    EXPECT_EQ(*numericValue(figures, C::Id), 12.0);
    // Two reasons for no number: a text column has none, and a percentage without attempts is
    // undefined.
    EXPECT_FALSE(numericValue(figures, C::LastName).has_value());
    EXPECT_FALSE(numericValue(figures, C::FtPct).has_value());
    EXPECT_EQ(columnText(figures, C::Id), "12");
    // Only the trailing blanks go; quoting the comma and quotes is left to the CSV writer.
    EXPECT_EQ(columnText(figures, C::LastName), "O'NEIL, \"JR\"");
    EXPECT_EQ(columnText(figures, C::FirstName), "L\u00E9a\u2190[2J");
    EXPECT_EQ(columnText(figures, C::Team), "Hawks");
    EXPECT_EQ(columnText(figures, C::Comments), "");
}

}  // namespace
}  // namespace bsk
