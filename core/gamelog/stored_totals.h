#pragma once
// The data file's totals in the game log's terms: the one place the game log reads records.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_types.h"

namespace bsk {

// The stored count behind each of the log's counts, in kCountFields' order (field goals made
// are two-pointers).
inline constexpr NumberField kStoredCountFields[] = {
    NumberField::Games,         NumberField::FTMade,      NumberField::FTAttempts,
    NumberField::FGMade,        NumberField::FGAttempts,  NumberField::ThreeMade,
    NumberField::ThreeAttempts, NumberField::OffRebounds, NumberField::DefRebounds,
    NumberField::Assists,       NumberField::Steals,      NumberField::Blocks,
    NumberField::Fouls,         NumberField::Turnovers,
};
static_assert(std::size(kStoredCountFields) == std::size(kCountFields));

struct StoredTotals {
    std::int16_t nextRecord = kFirstPlayerRecord;
    // Each player record's counts, by record number (the player's ID), from record 2 on.
    std::vector<GameLine> players;
};

// Reads NextRecord and every player record of the open data file. A failing read throws
// DataFileError.
StoredTotals readStoredTotals(DataFile& file);

// The counts of the record in content (a data file's bytes) of a player, as a line.
GameLine storedLine(const RecordBuffer& record, std::int32_t playerId);

// A line that cannot be taken out of the totals: its player is not on file, or a stored count
// is below the line's (the totals were changed by hand since).
struct ShortCount {
    std::int32_t playerId = 0;
    bool onFile = true;
    std::string lastName;  // as stored (code page 437), without trailing blanks
    std::string_view countName;
    std::int64_t stored = 0;
    std::int64_t logged = 0;
};

// content with each line's counts (games included) taken out of its player's record, or the
// first line that cannot be (by player, then in the order of kCountFields).
std::variant<std::string, ShortCount> totalsWithout(std::string_view content,
                                                    std::span<const GameLine> lines);

// The bytes of a data file (content) with each line's counts added to its player's record:
// the new data file of a game's change. Nothing, with the reason in problem, when a line's
// player is not a record below NextRecord or a count would pass 32767 ("ID 3: free throws
// made would pass 32767").
std::optional<std::string> totalsWithLines(std::string_view content,
                                           std::span<const GameLine> lines, std::string& problem);

}  // namespace bsk
