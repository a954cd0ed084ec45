#pragma once
// The import jobs of the command line: a CSV file checked whole against the data file, then,
// under the data file's exclusive lock, the backup kept and the new data file put in place.

#include <filesystem>
#include <ostream>

#include "core/imports/import_engine.h"

namespace bsk {

inline constexpr std::size_t kMaxListedProblems = 20;

// Imports csvFile (opened as given) into the data file of directory. On success prints one
// line "ID N: Last, First" per new player to out and returns 0; otherwise writes the problems
// ("FILE:LINE: reason", at most kMaxListedProblems) or a one-line message to err, prints
// nothing to out, leaves the data file and the backup as they were and returns 1.
int runImport(ImportKind kind, const std::filesystem::path& directory,
              const std::filesystem::path& csvFile, std::ostream& out, std::ostream& err);

}  // namespace bsk
