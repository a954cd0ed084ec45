#pragma once
// The check of a data file's game log, beside the data file's own check: it reads and never
// writes.

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/data_file.h"

namespace bsk {

// The findings about the log at logPath of the open data file (none when there is no log):
// a file that cannot be opened as a game log (not SQLite, another schema version...), what
// SQLite's integrity check finds, a line whose player is not below NextRecord, made above
// attempted, a game left adding or removing, and a player whose logged counts add up to more
// than the stored total ("record 5: the game log holds 40 free throws made, the data file
// 38"). A failing read of the data file throws DataFileError.
std::vector<std::string> checkGameLog(const std::filesystem::path& logPath, DataFile& dataFile);

}  // namespace bsk
