#include "core/imports/import_engine.h"

#include <array>
#include <map>
#include <optional>

#include "base/cp437.h"
#include "base/text_format.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "core/exports/export_columns.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

constexpr std::int32_t kLargestCount = 32767;

// The stored counts and their columns.
struct CountColumn {
    ExportColumn column;
    NumberField field;
};
constexpr std::array<CountColumn, 14> kCounts{{
    {ExportColumn::Games, NumberField::Games},
    {ExportColumn::Ftm, NumberField::FTMade},
    {ExportColumn::Fta, NumberField::FTAttempts},
    {ExportColumn::Fg2m, NumberField::FGMade},
    {ExportColumn::Fg2a, NumberField::FGAttempts},
    {ExportColumn::Fg3m, NumberField::ThreeMade},
    {ExportColumn::Fg3a, NumberField::ThreeAttempts},
    {ExportColumn::Oreb, NumberField::OffRebounds},
    {ExportColumn::Dreb, NumberField::DefRebounds},
    {ExportColumn::Ast, NumberField::Assists},
    {ExportColumn::Stl, NumberField::Steals},
    {ExportColumn::Blk, NumberField::Blocks},
    {ExportColumn::Pf, NumberField::Fouls},
    {ExportColumn::Tov, NumberField::Turnovers},
}};
constexpr std::size_t kGamesCount = 0;

// Made and attempted counts, by their index in kCounts.
constexpr std::array<std::pair<std::size_t, std::size_t>, 3> kMadeAttempted{
    {{1, 2}, {3, 4}, {5, 6}}};

// The stored texts, with the characters that the player screen's input areas hold: the
// screen stores every text filled with blanks to that width.
struct TextColumn {
    ExportColumn column;
    TextField field;
    std::size_t width;
};
constexpr std::array<TextColumn, 4> kTexts{{
    {ExportColumn::LastName, TextField::LastName, 20},
    {ExportColumn::FirstName, TextField::FirstName, 20},
    {ExportColumn::Team, TextField::Team, 20},
    {ExportColumn::Comments, TextField::Comments, 78},
}};

using Counts = std::array<std::int32_t, kCounts.size()>;

std::string_view nameOf(ExportColumn column) {
    return columnInfo(column).name;
}

// A text from the file as a problem shows it: quoted, shortened, safe for a terminal.
std::string shown(std::string_view text) {
    return "\"" + printableText(text, 30) + "\"";
}

// A count: empty is 0, otherwise decimal digits only, at most kLargestCount.
std::optional<std::int32_t> countValue(std::string_view text) {
    if (text.empty()) return 0;
    if (text.size() > 5) {
        const std::size_t firstDigit = text.find_first_not_of('0');
        if (firstDigit == std::string_view::npos) return 0;
        if (text.size() - firstDigit > 5) {
            if (text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
            return kLargestCount + 1;
        }
        text.remove_prefix(firstDigit);
    }
    std::int32_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// Where each column stands in the header (-1: absent), with the header's problems.
struct Header {
    std::array<int, kExportColumns.size()> index;
    std::size_t fields = 0;

    int of(ExportColumn column) const { return index[static_cast<std::size_t>(column)]; }
    bool has(ExportColumn column) const { return of(column) >= 0; }
};

Header readHeader(const CsvRow& row, ExportColumn required, std::vector<ImportProblem>& problems) {
    Header header;
    header.index.fill(-1);
    header.fields = row.fields.size();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const std::string& name = row.fields[i];
        const std::optional<ExportColumn> column = exportColumnNamed(name);
        if (!column) {
            problems.push_back({row.line, "unknown column " + shown(name)});
            continue;
        }
        int& slot = header.index[static_cast<std::size_t>(*column)];
        if (slot >= 0) {
            problems.push_back({row.line, "column " + shown(name) + " appears twice"});
            continue;
        }
        slot = static_cast<int>(i);
    }
    if (!header.has(required)) {
        problems.push_back({row.line, "no " + std::string(nameOf(required)) + " column"});
    }
    return header;
}

// The counts of one row (absent columns give absentGames for games and 0 for the others).
std::optional<Counts> rowCounts(const Header& header, const CsvRow& row, std::int32_t absentGames,
                                std::vector<ImportProblem>& problems) {
    Counts counts{};
    bool sound = true;
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        const int at = header.of(kCounts[i].column);
        if (at < 0) {
            counts[i] = i == kGamesCount ? absentGames : 0;
            continue;
        }
        const std::string& text = row.fields[static_cast<std::size_t>(at)];
        const std::optional<std::int32_t> value = countValue(text);
        if (!value || *value > kLargestCount) {
            problems.push_back({row.line, std::string(nameOf(kCounts[i].column)) + " " +
                                              shown(text) +
                                              " is not a whole number from 0 to 32767"});
            sound = false;
            continue;
        }
        counts[i] = *value;
    }
    if (!sound) return std::nullopt;
    for (const auto& [made, attempted] : kMadeAttempted) {
        if (counts[made] > counts[attempted]) {
            problems.push_back({row.line, std::string(nameOf(kCounts[made].column)) + " " +
                                              std::to_string(counts[made]) + " is more than " +
                                              std::string(nameOf(kCounts[attempted].column)) + " " +
                                              std::to_string(counts[attempted])});
            sound = false;
        }
    }
    if (!sound) return std::nullopt;
    return counts;
}

// The record of a new player from one row, or nothing after listing its problems.
std::optional<RecordBuffer> newPlayerRecord(const Header& header, const CsvRow& row,
                                            std::vector<ImportProblem>& problems) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    bool sound = true;
    for (const TextColumn& text : kTexts) {
        std::string stored;
        const int at = header.of(text.column);
        if (at >= 0) {
            const std::string& value = row.fields[static_cast<std::size_t>(at)];
            const std::optional<std::string> bytes = cp437::fromUtf8(value);
            const std::string name(nameOf(text.column));
            if (!bytes) {
                problems.push_back({row.line, name + " " + shown(value) +
                                                  " holds a character without a code page "
                                                  "437 form"});
                sound = false;
                continue;
            }
            if (bytes->size() > text.width) {
                problems.push_back({row.line, name + " " + shown(value) + " is longer than " +
                                                  std::to_string(text.width) + " characters"});
                sound = false;
                continue;
            }
            stored = *bytes;
        }
        if (text.field == TextField::LastName && withoutTrailingBlanks(stored).empty()) {
            problems.push_back({row.line, "last_name is empty"});
            sound = false;
            continue;
        }
        stored.resize(text.width, ' ');
        record.setText(text.field, stored);
    }
    const std::optional<Counts> counts = rowCounts(header, row, 0, problems);
    if (!sound || !counts) return std::nullopt;
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        record.setNumber(kCounts[i].field, static_cast<std::int16_t>((*counts)[i]));
    }
    return buffer;
}

// A row of another width than the header is listed and left out.
bool fieldsMatch(const Header& header, const CsvRow& row, std::vector<ImportProblem>& problems) {
    if (row.fields.size() == header.fields) return true;
    problems.push_back({row.line, std::to_string(row.fields.size()) +
                                      " fields where the header has " +
                                      std::to_string(header.fields)});
    return false;
}

std::size_t recordOffset(std::int32_t recordNumber) {
    return static_cast<std::size_t>(recordNumber - 1) * kRecordSize;
}

// The record at recordNumber of content (which holds it whole).
RecordBuffer recordAt(std::string_view content, std::int32_t recordNumber) {
    RecordBuffer buffer;
    const std::string_view bytes = content.substr(recordOffset(recordNumber), kRecordSize);
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return buffer;
}

// Writes a record into content at recordNumber, lengthening content when needed.
void putRecord(std::string& content, std::int32_t recordNumber, const RecordBuffer& buffer) {
    const std::size_t offset = recordOffset(recordNumber);
    if (content.size() < offset + kRecordSize) content.resize(offset + kRecordSize, '\0');
    std::copy(buffer.begin(), buffer.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
}

void importPlayers(const Header& header, const std::vector<CsvRow>& rows, std::int16_t next,
                   ImportResult& result) {
    std::int32_t id = next;
    bool fullReported = false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (!fieldsMatch(header, rows[r], result.problems)) continue;
        const std::optional<RecordBuffer> record =
            newPlayerRecord(header, rows[r], result.problems);
        // The last record number is the last that NextRecord can count up to.
        if (id >= kLastPossibleRecord) {
            if (!fullReported) {
                result.problems.push_back(
                    {rows[r].line, "no free record for this player (" +
                                       std::to_string(kLastPossibleRecord - next) +
                                       " free records, " + std::to_string(rows.size() - 1) +
                                       " players to add)"});
                fullReported = true;
            }
            continue;
        }
        if (record) {
            putRecord(result.content, id, *record);
            result.added.push_back(
                {static_cast<std::int16_t>(id),
                 std::string(withoutTrailingBlanks(recordText(*record, TextField::LastName))),
                 std::string(withoutTrailingBlanks(recordText(*record, TextField::FirstName)))});
        }
        ++id;
    }
    RecordBuffer control = recordAt(result.content, 1);
    PlayerRecord(control).setNumber(kNextRecordField, static_cast<std::int16_t>(id));
    putRecord(result.content, 1, control);
}

void importGames(const Header& header, const std::vector<CsvRow>& rows, std::int16_t next,
                 ImportResult& result) {
    const auto wholeRecords = static_cast<std::int32_t>(result.content.size() / kRecordSize);
    struct Totals {
        Counts counts;
        std::array<bool, kCounts.size()> passed{};
    };
    std::map<std::int32_t, Totals> players;
    const auto idColumn = static_cast<std::size_t>(header.of(ExportColumn::Id));
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (!fieldsMatch(header, row, result.problems)) continue;
        const std::string& idText = row.fields[idColumn];
        const std::optional<std::int32_t> id = countValue(idText);
        const bool player =
            id && !idText.empty() && *id >= kFirstPlayerRecord && *id < next && *id <= wholeRecords;
        if (!player)
            result.problems.push_back({row.line, "id " + shown(idText) + " is not a player"});
        const std::optional<Counts> counts = rowCounts(header, row, 1, result.problems);
        if (!player || !counts) continue;

        auto [entry, added] = players.try_emplace(*id);
        Totals& totals = entry->second;
        if (added) {
            const RecordBuffer record = recordAt(result.content, *id);
            for (std::size_t i = 0; i < kCounts.size(); ++i) {
                totals.counts[i] = recordNumber(record, kCounts[i].field);
            }
        }
        for (std::size_t i = 0; i < kCounts.size(); ++i) {
            totals.counts[i] += (*counts)[i];
            if (totals.counts[i] > kLargestCount && !totals.passed[i]) {
                totals.passed[i] = true;
                result.problems.push_back({row.line, std::string(nameOf(kCounts[i].column)) +
                                                         " of player " + std::to_string(*id) +
                                                         " would pass 32767"});
            }
        }
    }
    for (const auto& [id, totals] : players) {
        RecordBuffer record = recordAt(result.content, id);
        for (std::size_t i = 0; i < kCounts.size(); ++i) {
            // A total over the limit is a listed problem, and then nothing is kept.
            PlayerRecord(record).setNumber(kCounts[i].field,
                                           static_cast<std::int16_t>(totals.counts[i]));
        }
        putRecord(result.content, id, record);
    }
}

// A new file's control record.
std::string newFileContent() {
    const RecordBuffer control = newControlRecord();
    return std::string(control.begin(), control.end());
}

}  // namespace

ImportResult importRows(ImportKind kind, const std::vector<CsvRow>& rows,
                        std::string_view content) {
    ImportResult result;
    result.content = content.empty() ? newFileContent() : std::string(content);
    // As GETMAX: a file without a whole control record, or with a NextRecord below the first
    // player record, is damaged.
    const std::int16_t next = result.content.size() < kRecordSize
                                  ? 0
                                  : recordNumber(recordAt(result.content, 1), kNextRecordField);
    if (next < kFirstPlayerRecord) {
        result.fileStatus = file_status::IllegalBlock;
        result.content.clear();
        return result;
    }
    if (rows.empty()) {
        result.problems.push_back({1, "no header line"});
    } else {
        const ExportColumn required =
            kind == ImportKind::Players ? ExportColumn::LastName : ExportColumn::Id;
        const Header header = readHeader(rows.front(), required, result.problems);
        if (result.problems.empty()) {
            if (kind == ImportKind::Players) {
                importPlayers(header, rows, next, result);
            } else {
                importGames(header, rows, next, result);
            }
        }
    }
    if (!result.problems.empty()) {
        result.content.clear();
        result.added.clear();
    }
    return result;
}

}  // namespace bsk
