#include "core/data/player_walk.h"

#include "core/data/team_selection.h"

namespace bsk {

void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, RecordBuffer&)>& visit) {
    const SequentialReading sequential(file);
    RecordBuffer record;
    for (std::int16_t RecordNumber = kFirstPlayerRecord;; ++RecordNumber) {
        if (!file.readRecord(RecordNumber, record, step)) break;
        if (teamSelected(teamSelection, recordText(record, TextField::Team))) {
            visit(RecordNumber, record);
        }
        // RecordNumber is 16-bit: past record 32767 it would wrap to a negative number and
        // the walk would never end on a file that holds more records.
        if (RecordNumber == kLastPossibleRecord) break;
    }
}

}  // namespace bsk
