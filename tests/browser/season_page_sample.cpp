// Stand-in for the export command while it is being built: season_page_sample DIRECTORY
// [TEAM] writes the season page of DIRECTORY/BSKTBALL.DAT to standard output.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/data_file.h"
#include "exports/season_page.h"
#include "screen/cp437.h"
#include "support/data_file_builder.h"

namespace {

using bsk::ExportColumn;

// Trailing spaces are cut first, so a padded field compares equal to the plain team name in main.
// Each byte left is one code page 437 character and becomes one to three bytes of UTF-8.
std::string utf8(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    std::string out;
    for (const char byte : bytes) {
        const auto point =
            static_cast<std::uint32_t>(bsk::cp437::toUnicode(static_cast<std::uint8_t>(byte)));
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            // Two bytes: 0x82 is é, U+00E9, and gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            // Three bytes reach U+FFFF, which is enough for code page 437: the line-drawing byte
            // 0xC4 is U+2500 and gives 0xE2 0x94 0x80.
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

// One slot for each ExportColumn, found by the enumerator's number, so 33 must stay above the
// largest of them; main's summing loop repeats the same 33. The zeros matter, because the totals
// are added up from them.
struct Counts {
    long values[33] = {};
};

// Turns counts into the texts and numbers of one table row. A null record marks the totals row,
// whose name and team cells keep their default.
bsk::PageRow row(const Counts& counts, const bsk::RecordBuffer* record) {
    bsk::PageRow out;
    for (const bsk::ColumnInfo& info : bsk::kExportColumns) {
        auto& figure = out[static_cast<std::size_t>(info.column)];
        const long value = counts.values[static_cast<std::size_t>(info.column)];
        if (info.kind == bsk::ColumnKind::Whole) figure = {std::to_string(value), double(value)};
    }
    const auto& c = counts.values;
    const auto at = [](ExportColumn column) { return static_cast<std::size_t>(column); };
    const auto quotient = [&](ExportColumn column, double numerator, double divisor) {
        // Without attempts or games the cell keeps its default, so a ratio that does not exist is
        // not shown as 0. The double parameters also keep the long counts from being divided as
        // integers.
        if (divisor <= 0) return;
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", bsk::columnInfo(column).decimals,
                      numerator / divisor);
        out[at(column)] = {text, numerator / divisor};
    };
    using C = ExportColumn;
    quotient(C::FtPct, c[at(C::Ftm)], c[at(C::Fta)]);
    quotient(C::Fg2Pct, c[at(C::Fg2m)], c[at(C::Fg2a)]);
    quotient(C::Fg3Pct, c[at(C::Fg3m)], c[at(C::Fg3a)]);
    quotient(C::FgPct, c[at(C::Fgm)], c[at(C::Fga)]);
    // A three counts one and a half times: 5 made of 10, 2 of them threes, is (5 + 1) / 10 = 0.6.
    quotient(C::EfgPct, c[at(C::Fgm)] + 0.5 * c[at(C::Fg3m)], c[at(C::Fga)]);
    // 20 points on 15 field goal and 5 free throw attempts: 20 / (2 * (15 + 2.2)) = 0.581.
    quotient(C::TsPct, c[at(C::Pts)], 2 * (c[at(C::Fga)] + 0.44 * c[at(C::Fta)]));
    quotient(C::AstTov, c[at(C::Ast)], c[at(C::Tov)]);
    quotient(C::Ppg, c[at(C::Pts)], c[at(C::Games)]);
    quotient(C::Rpg, c[at(C::Reb)], c[at(C::Games)]);
    quotient(C::Apg, c[at(C::Ast)], c[at(C::Games)]);
    if (record) {
        out[at(C::LastName)].text = utf8(bsk::recordText(*record, bsk::TextField::LastName));
        out[at(C::FirstName)].text = utf8(bsk::recordText(*record, bsk::TextField::FirstName));
        out[at(C::Team)].text = utf8(bsk::recordText(*record, bsk::TextField::Team));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const auto records =
        bsk::test::readRecords(std::filesystem::path(argv[1]) / bsk::kDataFileName);
    bsk::SeasonPage page;
    if (argc > 2) page.team = argv[2];
    // A fixed date, so the same data gives the same page on any day.
    page.date = {2026, 12, 21, 0, 0, 0};
    Counts totals;
    // Record 0 is the control record, so the players start at index 1.
    for (std::size_t index = 1; index < records.size(); ++index) {
        const auto& record = records[index];
        if (page.team && utf8(bsk::recordText(record, bsk::TextField::Team)) != *page.team)
            continue;
        Counts counts;
        using C = ExportColumn;
        auto& c = counts.values;
        const auto at = [](ExportColumn column) { return static_cast<std::size_t>(column); };
        const auto n = [&](bsk::NumberField field) {
            return long{bsk::recordNumber(record, field)};
        };
        // Ids count records from 1, control record included: the first player has id 2.
        c[at(C::Id)] = long(index + 1);
        c[at(C::Games)] = n(bsk::NumberField::Games);
        c[at(C::Ftm)] = n(bsk::NumberField::FTMade);
        c[at(C::Fta)] = n(bsk::NumberField::FTAttempts);
        c[at(C::Fg2m)] = n(bsk::NumberField::FGMade);
        c[at(C::Fg2a)] = n(bsk::NumberField::FGAttempts);
        c[at(C::Fg3m)] = n(bsk::NumberField::ThreeMade);
        c[at(C::Fg3a)] = n(bsk::NumberField::ThreeAttempts);
        // The file's FG fields are taken as two-pointers only, so all field goals are the sum with
        // the threes.
        c[at(C::Fgm)] = c[at(C::Fg2m)] + c[at(C::Fg3m)];
        c[at(C::Fga)] = c[at(C::Fg2a)] + c[at(C::Fg3a)];
        c[at(C::Oreb)] = n(bsk::NumberField::OffRebounds);
        c[at(C::Dreb)] = n(bsk::NumberField::DefRebounds);
        c[at(C::Reb)] = c[at(C::Oreb)] + c[at(C::Dreb)];
        c[at(C::Ast)] = n(bsk::NumberField::Assists);
        c[at(C::Stl)] = n(bsk::NumberField::Steals);
        c[at(C::Blk)] = n(bsk::NumberField::Blocks);
        c[at(C::Pf)] = n(bsk::NumberField::Fouls);
        c[at(C::Tov)] = n(bsk::NumberField::Turnovers);
        c[at(C::Pts)] = c[at(C::Ftm)] + 2 * c[at(C::Fg2m)] + 3 * c[at(C::Fg3m)];
        page.players.push_back(row(counts, &record));
        for (std::size_t column = 0; column < 33; ++column) totals.values[column] += c[column];
    }
    // Ratios come from the summed counts, not from the players' ratios: 1 of 2 and 9 of 10 give 10
    // / 12, not the mean of 0.5 and 0.9.
    page.totals = row(totals, nullptr);
    std::cout << bsk::seasonPageHtml(page);
}
