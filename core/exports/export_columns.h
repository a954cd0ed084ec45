#pragma once
// The columns of the statistics export, in their order. The CSV header, the JSON keys, the
// import's header names and the leaders' statistics all come from this one list.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace bsk {

enum class ExportColumn {
    Id,
    LastName,
    FirstName,
    Team,
    Games,
    Ftm,
    Fta,
    FtPct,
    Fg2m,
    Fg2a,
    Fg2Pct,
    Fg3m,
    Fg3a,
    Fg3Pct,
    Fgm,
    Fga,
    FgPct,
    EfgPct,
    TsPct,
    Oreb,
    Dreb,
    Reb,
    Ast,
    Stl,
    Blk,
    Pf,
    Tov,
    AstTov,
    Pts,
    Ppg,
    Rpg,
    Apg,
    Comments,
};

enum class ColumnKind {
    Text,      // a stored text, UTF-8 without trailing blanks
    Whole,     // a stored count or a sum of counts
    Quotient,  // a derived value, undefined when its divisor is 0 or less
};

struct ColumnInfo {
    ExportColumn column;
    std::string_view name;
    ColumnKind kind;
    int decimals;  // of a Quotient
};

inline constexpr std::array<ColumnInfo, 33> kExportColumns{{
    {ExportColumn::Id, "id", ColumnKind::Whole, 0},
    {ExportColumn::LastName, "last_name", ColumnKind::Text, 0},
    {ExportColumn::FirstName, "first_name", ColumnKind::Text, 0},
    {ExportColumn::Team, "team", ColumnKind::Text, 0},
    {ExportColumn::Games, "games", ColumnKind::Whole, 0},
    {ExportColumn::Ftm, "ftm", ColumnKind::Whole, 0},
    {ExportColumn::Fta, "fta", ColumnKind::Whole, 0},
    {ExportColumn::FtPct, "ft_pct", ColumnKind::Quotient, 3},
    {ExportColumn::Fg2m, "fg2m", ColumnKind::Whole, 0},
    {ExportColumn::Fg2a, "fg2a", ColumnKind::Whole, 0},
    {ExportColumn::Fg2Pct, "fg2_pct", ColumnKind::Quotient, 3},
    {ExportColumn::Fg3m, "fg3m", ColumnKind::Whole, 0},
    {ExportColumn::Fg3a, "fg3a", ColumnKind::Whole, 0},
    {ExportColumn::Fg3Pct, "fg3_pct", ColumnKind::Quotient, 3},
    {ExportColumn::Fgm, "fgm", ColumnKind::Whole, 0},
    {ExportColumn::Fga, "fga", ColumnKind::Whole, 0},
    {ExportColumn::FgPct, "fg_pct", ColumnKind::Quotient, 3},
    {ExportColumn::EfgPct, "efg_pct", ColumnKind::Quotient, 3},
    {ExportColumn::TsPct, "ts_pct", ColumnKind::Quotient, 3},
    {ExportColumn::Oreb, "oreb", ColumnKind::Whole, 0},
    {ExportColumn::Dreb, "dreb", ColumnKind::Whole, 0},
    {ExportColumn::Reb, "reb", ColumnKind::Whole, 0},
    {ExportColumn::Ast, "ast", ColumnKind::Whole, 0},
    {ExportColumn::Stl, "stl", ColumnKind::Whole, 0},
    {ExportColumn::Blk, "blk", ColumnKind::Whole, 0},
    {ExportColumn::Pf, "pf", ColumnKind::Whole, 0},
    {ExportColumn::Tov, "tov", ColumnKind::Whole, 0},
    {ExportColumn::AstTov, "ast_tov", ColumnKind::Quotient, 2},
    {ExportColumn::Pts, "pts", ColumnKind::Whole, 0},
    {ExportColumn::Ppg, "ppg", ColumnKind::Quotient, 1},
    {ExportColumn::Rpg, "rpg", ColumnKind::Quotient, 1},
    {ExportColumn::Apg, "apg", ColumnKind::Quotient, 1},
    {ExportColumn::Comments, "comments", ColumnKind::Text, 0},
}};

// Each entry stands at the index of its column.
static_assert([] {
    for (std::size_t i = 0; i < kExportColumns.size(); ++i) {
        if (static_cast<std::size_t>(kExportColumns[i].column) != i) return false;
    }
    return true;
}());

constexpr const ColumnInfo& columnInfo(ExportColumn column) {
    return kExportColumns[static_cast<std::size_t>(column)];
}

// The column of a header name, if there is one (names are exact, lower case).
constexpr std::optional<ExportColumn> exportColumnNamed(std::string_view name) {
    for (const ColumnInfo& info : kExportColumns) {
        if (info.name == name) return info.column;
    }
    return std::nullopt;
}

}  // namespace bsk
