#include "core/gamelog/stored_totals.h"

#include "core/data/player_walk.h"
#include "core/data/team_selection.h"

namespace bsk {

namespace {

constexpr std::string_view kStep = "read the totals";

// The stored count behind each of the log's counts (field goals made are two-pointers).
constexpr NumberField kStoredFields[] = {
    NumberField::Games,         NumberField::FTMade,      NumberField::FTAttempts,
    NumberField::FGMade,        NumberField::FGAttempts,  NumberField::ThreeMade,
    NumberField::ThreeAttempts, NumberField::OffRebounds, NumberField::DefRebounds,
    NumberField::Assists,       NumberField::Steals,      NumberField::Blocks,
    NumberField::Fouls,         NumberField::Turnovers,
};
static_assert(std::size(kStoredFields) == std::size(kCountFields));

}  // namespace

StoredTotals readStoredTotals(DataFile& file) {
    StoredTotals totals;
    totals.nextRecord = file.readNextRecord(kStep);
    forEachPlayer(file, kAllTeams, kStep, [&totals](std::int16_t id, const RecordBuffer& record) {
        GameLine line;
        line.playerId = id;
        for (std::size_t index = 0; index < std::size(kStoredFields); ++index) {
            line.*kCountFields[index].count = recordNumber(record, kStoredFields[index]);
        }
        totals.players.push_back(line);
    });
    return totals;
}

}  // namespace bsk
