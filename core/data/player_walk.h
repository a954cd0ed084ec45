#pragma once
// The players of the reports, the export, the leaders and the season page: every whole record
// after the control record to the end of the file, in record order, through the team
// selection.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/data/control_record.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "core/data/team_selection.h"

namespace bsk {

// Calls visit(recordNumber) for each player that teamSelection (TeamSelection: "ALL" or the
// 20-cell team field) selects, with record holding that player's record, reading records 2,
// 3, ... into record until a read finds the end of the file, and stopping after record 32767
// (the last record number there is) even when a file holds more. The file is read in large
// blocks meanwhile. A failing read throws DataFileError with step. A template: the export and
// the leaders call visit for every player of a league, so no call goes through a wrapper.
template <typename Visit>
void forEachPlayerInto(DataFile& file, std::string_view teamSelection, std::string_view step,
                       RecordBuffer& record, Visit&& visit) {
    const SequentialReading sequential(file);
    for (std::int16_t RecordNumber = kFirstPlayerRecord;; ++RecordNumber) {
        if (!file.readRecord(RecordNumber, record, step)) break;
        if (teamSelected(teamSelection, recordText(record, TextField::Team))) {
            visit(RecordNumber);
        }
        // RecordNumber is 16-bit: past record 32767 it would wrap to a negative number and
        // the walk would never end on a file that holds more records.
        if (RecordNumber == kLastPossibleRecord) break;
    }
}

// forEachPlayerInto with visit(recordNumber, record), the record the walk's own copy for the
// call.
void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, RecordBuffer&)>& visit);

// The same walk over the records numbered recordNumbers only (ascending; numbers outside 2 to
// 32767 are passed over): the records in between are not read, so a walk over a few players
// reads a few blocks of the file. It ends where the file does.
void forEachListedPlayer(DataFile& file, std::span<const std::int32_t> recordNumbers,
                         std::string_view teamSelection, std::string_view step,
                         const std::function<void(std::int16_t, RecordBuffer&)>& visit);

}  // namespace bsk
