#pragma once
// The import jobs of the command line: a CSV file checked whole against the data file, then,
// under the data file's exclusive lock, the backup kept and the new data file put in place.

#include <filesystem>
#include <ostream>

#include "core/imports/game_import.h"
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
//
// An import of games into a data file makes one game in its game log (details): the game's line
// ("game N: ...", core/gamelog/game_text.h) is printed instead of the sums, before the change,
// and the data file and the log change together by the four steps (core/gamelog/game_change.h).
// The players of several teams, or a box score logged before (unless options.again), are
// refused. Every import keeps the backup pair first, and completes or undoes a change that was
// stopped before it reads the data file.
int runImport(ImportKind kind, const std::filesystem::path& directory,
              const std::filesystem::path& csvFile, std::ostream& out, std::ostream& err,
              const ImportSettings& options = {}, const GameDetails& details = {});

}  // namespace bsk
