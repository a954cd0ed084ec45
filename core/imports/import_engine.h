#pragma once
// The imports checked and applied in memory: the rows of a CSV file and the data file as it
// is give either the new data file or every problem of the rows.
//
// import players: each row is a new player at NextRecord, in file order.
// import games: each row is one game of one player, added to the player's stored totals.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/imports/csv_reader.h"
#include "core/imports/import_problem.h"

namespace bsk {

enum class ImportKind { Players, Games };

// A player added by import players: ID and stored names (trailing blanks removed).
struct ImportedPlayer {
    std::int16_t id = 0;
    std::string lastName;
    std::string firstName;
};

struct ImportResult {
    // Nonzero (a FILE ERROR status) when the data file has no sound control record.
    std::int16_t fileStatus = 0;
    std::vector<ImportProblem> problems;  // in line order; empty when the import is accepted
    std::string content;                  // the new data file, when accepted
    std::vector<ImportedPlayer> added;
};

// rows: the CSV rows, header first. content: the data file's bytes, empty when there is no
// data file yet (it starts with a new control record).
ImportResult importRows(ImportKind kind, const std::vector<CsvRow>& rows, std::string_view content);

}  // namespace bsk
