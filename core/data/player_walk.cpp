/*
 * Both walks hand a visitor each selected player's record in one local buffer that the next read
 * fills again, so a visitor that needs a record later has to copy it.
 */
#include "core/data/player_walk.h"

namespace bsk {

void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, RecordBuffer&)>& visit) {
    RecordBuffer record;
    forEachPlayerInto(file, teamSelection, step, record,
                      [&](std::int16_t RecordNumber) { visit(RecordNumber, record); });
}

void forEachListedPlayer(DataFile& file, std::span<const std::int32_t> recordNumbers,
                         std::string_view teamSelection, std::string_view step,
                         const std::function<void(std::int16_t, RecordBuffer&)>& visit) {
    const SequentialReading sequential(file);
    RecordBuffer record;
    for (const std::int32_t number : recordNumbers) {
        // Tested before the cast, since 32768 would become -32768 in 16 bits.
        if (number < kFirstPlayerRecord || number > kLastPossibleRecord) continue;
        const auto RecordNumber = static_cast<std::int16_t>(number);
        // Numbers ascend, so later ones would be past the end too.
        if (!file.readRecord(RecordNumber, record, step)) break;
        if (teamSelected(teamSelection, recordText(record, TextField::Team))) {
            visit(RecordNumber, record);
        }
    }
}

}  // namespace bsk
