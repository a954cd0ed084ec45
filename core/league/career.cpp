/*
 * Builds careers by summing seasons and writes them out as CSV, JSON or a text table. readCareers
 * walks the files in the given order and folds each player's figures into the career with the same
 * name key, so a career's place in the result is set by the first file that holds the player.
 * writeCareers and careerTable only read that result and work out averages and percentages from
 * the summed counts, not from the averages of single seasons.
 */
#include "core/league/career.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "base/number_text.h"
#include "core/data/team_selection.h"
#include "core/exports/text_table.h"

namespace bsk {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The name a career is matched by: last and first name without trailing blanks, ASCII letters
// in lower case.
std::string matchKey(const RecordBuffer& record) {
    // "SMITH  " and "John" give "smith", a zero byte, "john", a zero byte. Bytes outside A to Z
    // are kept as they are, so accented letters in different case do not match.
    std::string key;
    for (const TextField field : {TextField::LastName, TextField::FirstName}) {
        const std::string_view text = recordText(record, field);
        // A field that is empty or all blanks finds no last character; it then adds nothing but
        // its zero byte.
        const std::size_t end = text.find_last_not_of(' ');
        for (const char character : text.substr(0, end == std::string_view::npos ? 0 : end + 1)) {
            key.push_back(character >= 'A' && character <= 'Z'
                              ? static_cast<char>(character - 'A' + 'a')
                              : character);
        }
        // The zero byte keeps the fields apart: without it "Li" + "Nash" and "Lin" + "Ash" would
        // both give "linash" and be summed as one player.
        key.push_back('\0');
    }
    return key;
}

// The numeric columns of the export but the ID, in their order.
std::vector<ExportColumn> countColumns() {
    // writeCareers uses this one list for the CSV header, the CSV rows and the JSON keys, so
    // values stay under their names when kExportColumns changes.
    std::vector<ExportColumn> columns;
    for (const ColumnInfo& info : kExportColumns) {
        if (info.kind != ColumnKind::Text && info.column != ExportColumn::Id) {
            columns.push_back(info.column);
        }
    }
    return columns;
}

constexpr ExportColumn kNameColumns[] = {ExportColumn::LastName, ExportColumn::FirstName,
                                         ExportColumn::Team};

}  // namespace

std::vector<CareerPlayer> readCareers(const std::vector<LeagueFile>& files) {
    std::vector<CareerPlayer> careers;
    std::unordered_map<std::string, std::size_t> byName;
    for (const LeagueFile& league : files) {
        // The ID of each name in this file, to refuse a name held twice.
        std::unordered_map<std::string, std::int16_t> seenHere;
        forEachFilePlayer(
            league, kAllTeams, "CAREER",
            [&](const LeagueFile& file, std::int16_t id, const RecordBuffer& record) {
                const std::string key = matchKey(record);
                const PlayerFigures season = playerFigures(id, record);
                // emplace leaves an existing entry alone, so on a repeated name seen->second is
                // still the ID of the earlier player and the message can name both. The check
                // comes before anything is added to the career.
                if (const auto [seen, isNew] = seenHere.emplace(key, id); !isNew) {
                    throw LeagueError(file.name() + ": two players named \"" + playerName(season) +
                                      "\" (IDs " + std::to_string(seen->second) + " and " +
                                      std::to_string(id) + "); a career matches players by name");
                }
                // The map holds an index, not a pointer, because careers may reallocate as it
                // grows. careers.size() is the index the new entry gets from the push on the next
                // line.
                const auto [at, first] = byName.emplace(key, careers.size());
                if (first) careers.push_back({PlayerFigures{}, 0});
                // Taken only after the push above, which could move the elements; the reference is
                // not kept beyond this call.
                CareerPlayer& career = careers[at->second];
                addFigures(career.totals, season);
                // Overwritten by every file, so after a change of team the career shows the team
                // of the last file given; the order of files matters here.
                career.totals.record = record;
                // Games of 20, 0 and 15 in three files make 2 seasons, though the counts of all
                // three are summed.
                if (season.games > 0) ++career.seasons;
            });
    }
    return careers;
}

void writeCareers(const std::vector<CareerPlayer>& careers, ExportFormat format,
                  const ExportOutput& output) {
    const std::vector<ExportColumn> counts = countColumns();
    PendingOutput pendingOutput(output);
    std::string& pending = pendingOutput.text();
    if (format == ExportFormat::Csv) {
        for (const ExportColumn column : kNameColumns) {
            pending.append(columnInfo(column).name).push_back(',');
        }
        pending.append("seasons");
        for (const ExportColumn column : counts) {
            pending.push_back(',');
            pending.append(columnInfo(column).name);
        }
        pending.append(kLineEnd);
        for (const CareerPlayer& career : careers) {
            for (const ExportColumn column : kNameColumns) {
                appendCsvField(pending, columnText(career.totals, column));
                pending.push_back(',');
            }
            // The seasons are a field of the career and not an ExportColumn, so header and rows
            // each place them by hand between the names and the counts; both places must change
            // together.
            pending.append(wholeNumberText(career.seasons, 0));
            for (const ExportColumn column : counts) {
                pending.push_back(',');
                appendColumnText(pending, career.totals, column);
            }
            pending.append(kLineEnd);
            pendingOutput.endRow();
        }
    } else {
        pending.push_back('[');
        bool first = true;
        for (const CareerPlayer& career : careers) {
            // The ordered variant keeps keys in the order of insertion; the plain json type would
            // sort them by name.
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            for (const ExportColumn column : kNameColumns) {
                object[std::string(columnInfo(column).name)] = columnText(career.totals, column);
            }
            object["seasons"] = career.seasons;
            for (const ExportColumn column : counts) {
                const std::string key(columnInfo(column).name);
                // Whole columns go out as the numerator itself, the others as a double. A column
                // without a value becomes null instead of being left out, so every object has the
                // same keys.
                if (columnInfo(column).kind == ColumnKind::Whole) {
                    object[key] = columnRatio(career.totals, column)->numerator;
                } else if (const std::optional<double> value =
                               exportedValue(career.totals, column)) {
                    object[key] = *value;
                } else {
                    object[key] = nullptr;
                }
            }
            // The separator is written before each object, so no comma follows the last one.
            // Without careers the output is "[]" and a line end.
            pending.append(first ? "\n" : ",\n");
            pending.append(object.dump());
            first = false;
            pendingOutput.endRow();
        }
        pending.append(first ? "]\n" : "\n]\n");
    }
    // Comes after the closing bracket, which no endRow call follows.
    pendingOutput.flush();
}

std::string careerTable(const std::vector<CareerPlayer>& careers) {
    constexpr ExportColumn kFigures[] = {
        ExportColumn::Games, ExportColumn::Pts,   ExportColumn::Ppg,    ExportColumn::Rpg,
        ExportColumn::Apg,   ExportColumn::FgPct, ExportColumn::Fg3Pct, ExportColumn::FtPct};
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{"Name", "Team", "Seasons"};
    for (const ExportColumn column : kFigures) heading.emplace_back(columnInfo(column).name);
    rows.push_back(std::move(heading));
    for (const CareerPlayer& career : careers) {
        std::vector<std::string> row{playerName(career.totals),
                                     columnText(career.totals, ExportColumn::Team),
                                     wholeNumberText(career.seasons, 0)};
        for (const ExportColumn column : kFigures) row.push_back(columnText(career.totals, column));
        rows.push_back(std::move(row));
    }
    std::vector<Align> align{Align::Left, Align::Left};
    // The heading row is always there, so front() is valid even without careers. Name and team
    // stay left; the remaining 9 of the 11 columns are filled in as right-aligned.
    align.resize(rows.front().size(), Align::Right);
    return alignedTable(rows, align);
}

}  // namespace bsk
