// The input is a mode byte, then, in some modes, data-file bytes, then a CSV file; the import
// (players or games, as the mode says) runs in memory on them as `bsktball import` runs it.
// Mode bit 0: games, else players. Bits 1-2: 0 a data file of three players, 1 no data file,
// 2 and 3 the data file from the input (two bytes of length, little-endian, then the bytes).
// Bits 3-7: the CSV is also read as the command reads a file, in pieces of 1 to 32 bytes, which
// must give the same rows, problems and new file as the whole text.
//
// The import either lists problems and gives no new file (the command then leaves the data file
// as it was), or gives a new file that differs from the old one only where the import may
// write it: the new records and NextRecord, or the counts of the players of the rows, which
// only grow. A data file is refused as unsound only when the check has findings about it. A
// new file made from a sound one is sound: whole records, NextRecord - 1 records,
// and the data-file check finds nothing in it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_format.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "core/imports/csv_reader.h"
#include "core/imports/import_engine.h"
#include "fuzz/fuzz_run.h"
#include "support/data_file_builder.h"

namespace {

using namespace bsk;

constexpr std::size_t kMaxDataFileBytes = 40 * kRecordSize;
constexpr std::size_t kCountsOffset = static_cast<std::size_t>(NumberField::Games);

struct Input {
    ImportKind kind = ImportKind::Players;
    std::size_t pieceSize = 1;
    std::string content;  // the data file; empty: there is none
    std::string_view csv;
};

Input splitInput(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (size == 0) return input;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    input.kind = (mode & 1) != 0 ? ImportKind::Games : ImportKind::Players;
    input.pieceSize = static_cast<std::size_t>((mode >> 3) & 31) + 1;
    switch ((mode >> 1) & 3) {
        case 0: {
            const std::vector<std::uint8_t> seed = fuzz::seedDataFile(3);
            input.content.assign(seed.begin(), seed.end());
            break;
        }
        case 1:
            break;
        default: {
            std::size_t length = 0;
            if (size >= 2) {
                length = static_cast<std::size_t>(data[0] | (data[1] << 8));
                data += 2;
                size -= 2;
            }
            length = std::min({length, size, kMaxDataFileBytes});
            input.content.assign(reinterpret_cast<const char*>(data), length);
            data += length;
            size -= length;
            break;
        }
    }
    input.csv = std::string_view(reinterpret_cast<const char*>(data), size);
    return input;
}

RecordBuffer recordOf(std::string_view content, std::size_t recordNumber) {
    RecordBuffer record{};
    const std::string_view bytes = content.substr((recordNumber - 1) * kRecordSize, kRecordSize);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return record;
}

std::int16_t nextRecordOf(std::string_view content) {
    return recordNumber(recordOf(content, 1), kNextRecordField);
}

void checkRows(const CsvTable& table, std::string_view csv) {
    // Lines end with LF, CR LF or a CR alone.
    int lines = 1;
    for (std::size_t at = 0; at < csv.size(); ++at) {
        if (csv[at] == '\n' || (csv[at] == '\r' && (at + 1 == csv.size() || csv[at + 1] != '\n'))) {
            ++lines;
        }
    }
    if (table.problem) {
        fuzz::check(table.problem->line >= 1 && table.problem->line <= lines,
                    "the CSV problem names a line outside the file");
        return;
    }
    int previous = 0;
    for (const CsvRow& row : table.rows) {
        fuzz::check(row.line > previous && row.line <= lines,
                    "CSV rows out of line order or past the last line");
        fuzz::check(!row.fields.empty(), "a CSV row without fields");
        previous = row.line;
    }
}

void checkRefused(const ImportResult& result, const std::vector<CsvRow>& rows) {
    fuzz::check(result.content.empty() && result.added.empty(),
                "a refused import gave a new data file");
    fuzz::check(result.problems.size() <= kMaxListedProblems &&
                    result.problemCount >= result.problems.size(),
                "more problems kept than are listed, or fewer counted than kept");
    const int lastLine = rows.empty() ? 1 : rows.back().line;
    int previous = 1;
    for (const ImportProblem& problem : result.problems) {
        fuzz::check(problem.line >= previous && problem.line <= lastLine,
                    "problems out of line order or on a line without a row");
        fuzz::check(!problem.reason.empty(), "a problem without a reason");
        fuzz::checkNoControls(problem.reason, "", "a problem's reason");
        previous = problem.line;
    }
}

// Players: the old bytes (zeros past their end) everywhere but NextRecord and the new
// records, which hold the rows' players at the IDs listed.
void checkPlayersAdded(const ImportResult& result, const std::vector<CsvRow>& rows,
                       std::string_view old) {
    const std::int16_t next = nextRecordOf(old);
    const std::int16_t newNext = nextRecordOf(result.content);
    const std::size_t players = rows.empty() ? 0 : rows.size() - 1;
    fuzz::check(static_cast<std::size_t>(newNext - next) == players,
                "NextRecord did not move on by the number of rows");
    fuzz::check(result.added.size() == players, "not one added player per row");
    const std::size_t newStart = static_cast<std::size_t>(next - 1) * kRecordSize;
    const std::size_t newEnd = static_cast<std::size_t>(newNext - 1) * kRecordSize;
    fuzz::check(result.content.size() == std::max(old.size(), newEnd),
                "the new file is not the old one with the new records");
    const auto nextAt = static_cast<std::size_t>(kNextRecordField);
    for (std::size_t at = 0; at < result.content.size(); ++at) {
        if ((at >= nextAt && at < nextAt + 2) || (at >= newStart && at < newEnd)) continue;
        const char was = at < old.size() ? old[at] : '\0';
        if (result.content[at] != was) fuzz::fail("an import of players changed an old record");
    }
    for (std::size_t i = 0; i < players; ++i) {
        const ImportedPlayer& player = result.added[i];
        fuzz::check(player.id == next + static_cast<std::int16_t>(i),
                    "the added players' IDs are not NextRecord on");
        const RecordBuffer record = recordOf(result.content, static_cast<std::size_t>(player.id));
        fuzz::check(
            withoutTrailingBlanks(recordText(record, TextField::LastName)) == player.lastName &&
                !player.lastName.empty(),
            "an added player's record does not hold the name listed");
    }
}

// Games: the same size and the same bytes but the counts, which only grow and stay within
// 0-32767 where they were.
void checkGamesAdded(const ImportResult& result, std::string_view old) {
    fuzz::check(result.added.empty(), "an import of games added players");
    fuzz::check(result.content.size() == old.size(), "an import of games changed the file size");
    for (std::size_t at = 0; at < old.size(); ++at) {
        if (at >= kRecordSize && at % kRecordSize >= kCountsOffset) continue;
        if (result.content[at] != old[at])
            fuzz::fail("an import of games changed more than counts");
    }
    const std::size_t records = old.size() / kRecordSize;
    for (std::size_t n = 2; n <= records; ++n) {
        const RecordBuffer before = recordOf(old, n);
        const RecordBuffer after = recordOf(result.content, n);
        for (int field = static_cast<int>(NumberField::Games); field < kRecordSize; field += 2) {
            const std::int16_t was = recordNumber(before, static_cast<NumberField>(field));
            const std::int16_t is = recordNumber(after, static_cast<NumberField>(field));
            fuzz::check(is >= was, "an import of games lowered a count or made it pass 32767");
        }
    }
}

// The import as the command runs it: the CSV read in pieces straight into the import.
ImportResult importInPieces(const Input& input, std::optional<ImportProblem>& csvProblem) {
    RowImport import(input.kind, input.content);
    CsvReader reader(import);
    bool going = !import.unsoundFile();
    for (std::size_t at = 0; going && at < input.csv.size(); at += input.pieceSize) {
        going = reader.feed(input.csv.substr(at, input.pieceSize));
    }
    if (going) reader.finish();
    csvProblem = reader.problem();
    return import.finish();
}

void checkSameResult(const ImportResult& streamed, const ImportResult& whole) {
    fuzz::check(streamed.unsoundFile == whole.unsoundFile && streamed.problems == whole.problems &&
                    streamed.problemCount == whole.problemCount &&
                    streamed.content == whole.content &&
                    streamed.added.size() == whole.added.size(),
                "the CSV read in pieces gave another import than the whole text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = splitInput(data, size);
    const CsvTable table = readCsv(input.csv);
    checkRows(table, input.csv);

    std::optional<ImportProblem> streamedProblem;
    const ImportResult streamed = importInPieces(input, streamedProblem);
    fuzz::Sandbox& sandbox = fuzz::Sandbox::instance();
    if (streamed.unsoundFile) {
        const std::filesystem::path& directory = sandbox.freshRunDirectory();
        fuzz::check(!input.content.empty() &&
                        !fuzz::checkDataFileBytes(directory, input.content).findings.empty(),
                    "a data file that the check passes was called unsound");
        fuzz::check(streamed.content.empty() && streamed.problems.empty() && streamed.added.empty(),
                    "an unsound data file gave an import result");
        sandbox.endRun();
        return 0;
    }
    // The command refuses a file that is not CSV with that problem alone.
    if (table.problem) {
        fuzz::check(!streamedProblem || streamedProblem == table.problem,
                    "the CSV read in pieces gave another problem than the whole text");
        return 0;
    }
    fuzz::check(!streamedProblem, "the CSV read in pieces gave a problem the whole text has not");

    const ImportResult result = importRows(input.kind, table.rows, input.content);
    checkSameResult(streamed, result);
    if (!result.problems.empty()) {
        checkRefused(result, table.rows);
        return 0;
    }

    const RecordBuffer newControl = test::controlRecord(kFirstPlayerRecord);
    const std::string old =
        input.content.empty() ? std::string(newControl.begin(), newControl.end()) : input.content;
    if (input.kind == ImportKind::Players) {
        checkPlayersAdded(result, table.rows, old);
    } else {
        checkGamesAdded(result, old);
    }

    const std::filesystem::path& directory = sandbox.freshRunDirectory();
    if (fuzz::checkDataFileBytes(directory, old).findings.empty()) {
        fuzz::checkDataFileContent(result.content);
        const CheckResult after = fuzz::checkDataFileBytes(directory, result.content);
        if (!after.findings.empty()) {
            fuzz::fail("an import into a sound data file gave one with findings: " +
                       after.findings.front());
        }
    }
    sandbox.endRun();
    return 0;
}
