#pragma once
// The data file's totals in the game log's terms: the one place the game log reads records.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_types.h"

namespace bsk {

struct StoredTotals {
    std::int16_t nextRecord = kFirstPlayerRecord;
    // Each player record's counts, by record number (the player's ID), from record 2 on.
    std::vector<GameLine> players;
};

// Reads NextRecord and every player record of the open data file. A failing read throws
// DataFileError.
StoredTotals readStoredTotals(DataFile& file);

// The bytes of a data file (content) with each line's counts added to its player's record:
// the new data file of a game's change. Nothing, with the reason in problem, when a line's
// player is not a record below NextRecord or a count would pass 32767 ("ID 3: free throws
// made would pass 32767").
std::optional<std::string> totalsWithLines(std::string_view content,
                                           std::span<const GameLine> lines, std::string& problem);

}  // namespace bsk
