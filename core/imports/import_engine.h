#pragma once
// The imports checked and applied in memory: the rows of a CSV file, as they are read, and the
// data file as it is give either the new data file or the problems of the rows. Memory holds
// the data file's image and what the rows add to it, never the rows.
//
// import players: each row is a new player at NextRecord, in file order.
// import games: each row is one game of one player, added to the player's stored totals.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/imports/csv_reader.h"
#include "core/imports/import_problem.h"

namespace bsk {

enum class ImportKind { Players, Games };

// How the file is read, as the command line's options set it.
struct ImportSettings {
    std::optional<char> separator{};     // nothing: found from the header line
    std::vector<std::string> ignored{};  // header names whose columns are left out (--ignore)
    bool transliterate = false;          // texts without a code page 437 form in ASCII
    bool again = false;                  // import players: rows of players already on file too
};

// A player added by import players: ID and stored names (trailing blanks removed).
struct ImportedPlayer {
    std::int16_t id = 0;
    std::string lastName;
    std::string firstName;
    // The row's id cell when it names another ID than the one given (the program gives them).
    std::optional<std::string> fileId;
};

struct ImportResult {
    // The data file fails the check's tests of its structure: nothing is imported into it.
    bool unsoundFile = false;
    // The first kMaxListedProblems problems, in line order; empty when the import is accepted.
    std::vector<ImportProblem> problems;
    std::size_t problemCount = 0;  // all of them
    std::string content;           // the new data file, when accepted
    std::vector<ImportedPlayer> added;
    // import games: the players of the rows and the points the rows add.
    std::size_t players = 0;
    std::int64_t points = 0;
    // Notes on an accepted import, by line: each text that was transliterated.
    std::vector<ImportProblem> notes;
};

// An import fed the fields of the CSV file as they are read: each row is checked and applied
// to the data file's image when it ends.
class RowImport final : public CsvConsumer {
  public:
    // content: the data file's bytes, empty when there is no data file yet (it starts with a
    // new control record).
    RowImport(ImportKind kind, std::string_view content, ImportSettings options = {});
    ~RowImport() override;
    RowImport(const RowImport&) = delete;
    RowImport& operator=(const RowImport&) = delete;

    bool unsoundFile() const;
    void field(int line, std::string_view text) override;
    void rowEnd() override;
    // True when the file is unsound, or once a row is past the last free record.
    bool stopped() const override;
    // After the last row: the new data file, or the problems.
    ImportResult finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The rows of a whole CSV text, header first, imported into content.
ImportResult importRows(ImportKind kind, const std::vector<CsvRow>& rows, std::string_view content,
                        const ImportSettings& options = {});

}  // namespace bsk
