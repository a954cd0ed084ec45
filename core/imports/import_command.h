#pragma once
// The import jobs of the command line: a CSV file checked whole against the data file, then,
// under the data file's exclusive lock, the backup kept and the new data file put in place.

#include <filesystem>
#include <ostream>

#include "core/imports/import_engine.h"

namespace bsk {

// Imports csvFile (opened as given) into the data file of directory, read as options say.
// Prints what is done to out and flushes it before the data file is changed: import players one
// line "ID N: Last, First" per new player (with "(id 7 in the file)" when the row's id cell
// names another) and the count, import games one line with the players and the points the rows
// add; each text transliterated is noted on err. Returns 0 when the change is made. Otherwise
// writes the problems ("FILE:LINE: reason", at most kMaxListedProblems) or a one-line message to
// err, leaves the data file and the backup as they were and returns 1: out failing (its error state
// after the flush, or what it throws) changes nothing, and out holds the lines only when the
// failure came after them.
int runImport(ImportKind kind, const std::filesystem::path& directory,
              const std::filesystem::path& csvFile, std::ostream& out, std::ostream& err,
              const ImportSettings& options = {});

}  // namespace bsk
