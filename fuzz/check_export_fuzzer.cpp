// The input is BSKTBALL.DAT, looked at as the command line's reading jobs look at it: the
// data-file check, then, when the file opens as those jobs open it, the CSV and JSON exports,
// the season page and the leaders, for every player and for the team of the first player.
//
// The check ends on every file; when it finds nothing, the file is sound. The CSV is CSV with
// one row per player, each with the header's fields; the JSON is an array of one object per
// player with the columns as keys, in order; the page holds every player; no text the jobs
// print to a terminal holds a control character.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "core/data/player_walk.h"
#include "core/data/team_selection.h"
#include "core/exports/export_columns.h"
#include "core/exports/leaders.h"
#include "core/exports/player_export.h"
#include "core/exports/season_page.h"
#include "core/imports/csv_reader.h"
#include "fuzz/fuzz_run.h"

namespace {

using namespace bsk;

constexpr std::size_t kMaxRecords = 300;

void checkTheCheck(const CheckResult& result, std::string_view bytes) {
    fuzz::check(result.readStatus == file_status::Ok, "the check could not read the file");
    fuzz::check(!result.summary.empty(), "the check gave no summary");
    fuzz::checkNoControls(result.summary, "", "the check's summary");
    for (const std::string& finding : result.findings) {
        fuzz::check(finding.starts_with("record ") || finding.starts_with("file: "),
                    "a finding names neither a record nor the file");
        fuzz::checkNoControls(finding, "", "a finding");
    }
    const bool wholeRecords = bytes.size() % kRecordSize == 0;
    fuzz::check(
        wholeRecords || (!result.findings.empty() && result.findings.front().starts_with("file: ")),
        "the check missed a size that is not a whole number of records");
    if (result.findings.empty()) fuzz::checkDataFileContent(bytes);
}

std::string exported(DataFile& file, std::string_view selection, ExportFormat format) {
    std::string out;
    writeExport(file, selection, format, [&out](std::string_view bytes) { out.append(bytes); });
    return out;
}

void checkCsv(std::string_view csv, std::size_t players) {
    fuzz::check(csv.ends_with("\r\n"), "the CSV export does not end with CR LF");
    fuzz::checkNoControls(csv, "\r\n\f", "the CSV export");
    const CsvTable table = readCsv(csv);
    fuzz::check(!table.problem, "the CSV export is not CSV");
    fuzz::check(table.rows.size() == players + 1, "the CSV export is not one row per player");
    const std::vector<std::string>& header = table.rows.front().fields;
    fuzz::check(header.size() == kExportColumns.size(), "the CSV header is not every column");
    for (const CsvRow& row : table.rows) {
        fuzz::check(row.fields.size() == header.size(),
                    "a CSV row has another number of fields than the header");
    }
}

void checkJson(const std::string& json, std::size_t players) {
    fuzz::checkNoControls(json, "\n", "the JSON export");
    const nlohmann::ordered_json array = nlohmann::ordered_json::parse(json, nullptr, false);
    fuzz::check(array.is_array(), "the JSON export is not an array");
    fuzz::check(array.size() == players, "the JSON export is not one object per player");
    for (const nlohmann::ordered_json& object : array) {
        fuzz::check(object.is_object() && object.size() == kExportColumns.size(),
                    "a JSON object is not every column");
        std::size_t i = 0;
        for (auto item = object.begin(); item != object.end(); ++item, ++i) {
            fuzz::check(item.key() == kExportColumns[i].name, "JSON keys out of column order");
        }
    }
}

void checkLeaders(DataFile& file, std::string_view selection) {
    for (const ExportColumn by : {ExportColumn::Ppg, ExportColumn::FgPct, ExportColumn::Pts}) {
        for (const int minGames : {0, 1}) {
            const LeaderOptions options{.by = by, .top = 5, .minGames = minGames};
            const std::vector<Leader> leaders = findLeaders(file, selection, options);
            int previous = 1;
            for (const Leader& leader : leaders) {
                fuzz::check(leader.rank >= previous && leader.rank <= options.top,
                            "leaders out of rank order or below the top");
                previous = leader.rank;
            }
            fuzz::checkNoControls(leaderTable(leaders, by), "\n", "the leaders table");
        }
    }
}

void checkJobs(DataFile& file, std::string_view selection) {
    std::size_t players = 0;
    forEachPlayer(file, selection, "COUNT", [&](std::int16_t, const RecordBuffer&) { ++players; });
    checkCsv(exported(file, selection, ExportFormat::Csv), players);
    checkJson(exported(file, selection, ExportFormat::Json), players);
    const SeasonPage page = readSeasonPage(file, selection, DateTime{2024, 3, 7, 14, 5, 9});
    fuzz::check(page.players.size() == players, "the season page is not every player");
    const std::string html = seasonPageHtml(page);
    fuzz::checkNoControls(html, "\r\n\f", "the season page");
    fuzz::check(html.ends_with("</html>\n"), "the season page is not whole");
    checkLeaders(file, selection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, kMaxRecords * kRecordSize);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::Sandbox& sandbox = fuzz::Sandbox::instance();
    const std::filesystem::path& directory = sandbox.freshRunDirectory();
    checkTheCheck(fuzz::checkDataFileBytes(directory, bytes), bytes);

    // As the reading jobs open the file: a file without a sound control record is refused.
    DataFile file(directory);
    file.open(DataFile::Access::ReadShared);
    fuzz::check(file.status() == file_status::Ok, "cannot open the data file");
    try {
        file.readNextRecord("GETMAX");
    } catch (const DataFileError&) {
        RecordBuffer control{};
        std::copy_n(data, std::min<std::size_t>(size, kRecordSize), control.begin());
        fuzz::check(
            size < kRecordSize || recordNumber(control, kNextRecordField) < kFirstPlayerRecord,
            "a sound control record was refused");
        sandbox.endRun();
        return 0;
    }
    checkJobs(file, kAllTeams);
    if (size >= 2 * kRecordSize) {
        RecordBuffer first{};
        std::copy_n(data + kRecordSize, kRecordSize, first.begin());
        checkJobs(file, recordText(first, TextField::Team));
    }
    sandbox.endRun();
    return 0;
}
