#pragma once
// The players of the reports, the export, the leaders and the season page: every whole record
// after the control record to the end of the file, in record order, through the team
// selection.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/data/data_file.h"
#include "core/data/player_record.h"

namespace bsk {

// Calls visit(recordNumber, record) for each player that teamSelection (TeamSelection: "ALL"
// or the 20-cell team field) selects, reading records 2, 3, ... until a read finds the end of
// the file, and stopping after record 32767 (the last record number there is) even when a file
// holds more. The record is the one read, the walk's own copy for the call. The file is read in
// large blocks meanwhile. A failing read throws DataFileError with step.
void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, RecordBuffer&)>& visit);

// The same walk over the records numbered recordNumbers only (ascending; numbers outside 2 to
// 32767 are passed over): the records in between are not read, so a walk over a few players
// reads a few blocks of the file. It ends where the file does.
void forEachListedPlayer(DataFile& file, std::span<const std::int32_t> recordNumbers,
                         std::string_view teamSelection, std::string_view step,
                         const std::function<void(std::int16_t, RecordBuffer&)>& visit);

}  // namespace bsk
