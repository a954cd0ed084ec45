#pragma once
// The data file's totals in the game log's terms: the one place the game log reads records.

#include <cstdint>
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

}  // namespace bsk
