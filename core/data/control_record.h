#pragma once
// Record 1 of the data file, the ControlRecord, and the rules of the record numbers it
// counts: NextRecord is the record the next new player takes, players are records 2 to
// NextRecord - 1, and record numbers are 16-bit.

#include <cstdint>
#include <string_view>

#include "core/data/player_record.h"

namespace bsk {

inline constexpr std::int16_t kFirstPlayerRecord = 2;
inline constexpr std::int16_t kLastPossibleRecord = 32767;
inline constexpr std::string_view kControlRecordName = "CONTROL RECORD";

// Where record recordNumber (counted from 1) starts in the file.
constexpr std::int64_t recordOffset(std::int32_t recordNumber) {
    return std::int64_t{recordNumber - 1} * kRecordSize;
}

// A NextRecord a data file may be used with: below the first player record, players would be
// written over the control record.
constexpr bool isNextRecord(std::int64_t next) {
    return next >= kFirstPlayerRecord && next <= kLastPossibleRecord;
}

// Whether a new player may take record: the last record number is the last NextRecord can
// count up to, and a player written there would leave no NextRecord to advance to.
constexpr bool hasRoomAt(std::int32_t record) {
    return record < kLastPossibleRecord;
}

// The control record as stored: all its bytes, of which NextRecord (sharing the Games offset)
// and the name are read.
struct ControlRecord {
    RecordBuffer bytes{};

    std::int16_t NextRecord() const { return recordNumber(bytes, kNextRecordField); }
    void setNextRecord(std::int16_t next) { PlayerRecord(bytes).setNumber(kNextRecordField, next); }
    // Whether id is a player's: a record from the first player record to NextRecord - 1.
    bool countsPlayer(std::int32_t id) const {
        return id >= kFirstPlayerRecord && id < NextRecord();
    }
};

// The ControlRecord of a new data file: "CONTROL RECORD" and NextRecord 2, the rest zero.
ControlRecord newControlRecord();

}  // namespace bsk
