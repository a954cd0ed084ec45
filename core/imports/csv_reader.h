#pragma once
// CSV text (RFC 4180, UTF-8, CR LF or LF line ends) read into rows of fields, each row with
// the line it starts on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/imports/import_problem.h"

namespace bsk {

struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRow> rows;              // the header line first; blank lines are left out
    std::optional<ImportProblem> problem;  // set when the text is not UTF-8 or not CSV
};

// Fields are taken exactly as written (no blanks trimmed); a byte-order mark at the start is
// skipped.
CsvTable readCsv(std::string_view text);

}  // namespace bsk
