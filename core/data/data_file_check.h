#pragma once
// A check of the data file that reads it and never writes: the size, the control record, the
// length bytes and the counts of every record.

#include <string>
#include <vector>

#include "core/data/data_file.h"

namespace bsk {

struct CheckResult {
    std::vector<std::string> findings;  // "record N: ..." or "file: ...", in record order
    std::string summary;                // one line naming the file
    std::int16_t readStatus = 0;        // nonzero when a read failed (the check is incomplete)
};

// Checks the open data file: a size that is not a whole number of records, a missing control
// record, a record 1 whose name is not "CONTROL RECORD", NextRecord outside 2-32767 or past
// the records on file, records past NextRecord - 1, length bytes above their capacity,
// control bytes (below 0x20, 0x7F) in a player's texts, negative counts and made above
// attempted.
CheckResult checkDataFile(DataFile& file);

// The findings of the check about the structure alone, of a file of size bytes whose first
// record is control (nullptr when it holds no whole record): a size that is not a whole number
// of records, no control record, a record 1 whose name is not "CONTROL RECORD", NextRecord
// outside 2-32767 or past the records on file. Empty when the structure is sound.
std::vector<std::string> structureFindings(std::int64_t size, const RecordBuffer* control);

}  // namespace bsk
