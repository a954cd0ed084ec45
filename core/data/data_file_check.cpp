/*
 * Looks for damage in a data file and gathers it as lines of text, without writing to the file.
 * The helpers append to one findings vector, so the order of calls is the order of the report.
 * checkDataFile walks the records through DataFile, while structureFindings applies the size and
 * control-record rules to values its caller already holds. Record 1 has to come first in the walk,
 * because the NextRecord taken from it decides which later records are out of place.
 */
#include "core/data/data_file_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/cp437.h"

namespace bsk {

namespace {

// A field of a record and its name in the findings.
template <typename Field>
struct FieldName {
    Field field;
    std::string_view name;
};

constexpr std::array<FieldName<NumberField>, 14> kCounts{{
    {NumberField::Games, "games"},
    {NumberField::FTAttempts, "free throws attempted"},
    {NumberField::FTMade, "free throws made"},
    {NumberField::FGAttempts, "field goals attempted"},
    {NumberField::FGMade, "field goals made"},
    {NumberField::ThreeAttempts, "three-pointers attempted"},
    {NumberField::ThreeMade, "three-pointers made"},
    {NumberField::OffRebounds, "offensive rebounds"},
    {NumberField::Assists, "assists"},
    {NumberField::Blocks, "blocks"},
    {NumberField::Steals, "steals"},
    {NumberField::DefRebounds, "defensive rebounds"},
    {NumberField::Fouls, "fouls"},
    {NumberField::Turnovers, "turnovers"},
}};

// A pair of counts in which made may equal attempted but not exceed it.
struct MadeAttempted {
    NumberField made;
    NumberField attempted;
    std::string_view name;
};

constexpr std::array<MadeAttempted, 3> kShots{{
    {NumberField::FTMade, NumberField::FTAttempts, "free throws"},
    {NumberField::FGMade, NumberField::FGAttempts, "field goals"},
    {NumberField::ThreeMade, NumberField::ThreeAttempts, "three-pointers"},
}};

constexpr std::array<FieldName<TextField>, 4> kTexts{{
    {TextField::LastName, "last name"},
    {TextField::FirstName, "first name"},
    {TextField::Team, "team"},
    {TextField::Comments, "comments"},
}};

std::string recordFinding(std::int64_t recordAt, std::string_view what) {
    return "record " + std::to_string(recordAt) + ": " + std::string(what);
}

// Reads the raw length byte, since recordText() cuts it to the capacity and would hide the damage.
// A last name with length byte 25 is reported against its capacity of 20; exactly 20 passes.
void checkLengthBytes(std::vector<std::string>& findings, std::int64_t recordAt,
                      const RecordBuffer& record) {
    for (const FieldName<TextField>& text : kTexts) {
        const int length = record[static_cast<std::size_t>(textOffset(text.field))];
        if (length > textCapacity(text.field)) {
            findings.push_back(recordFinding(
                recordAt, std::string(text.name) + " length " + std::to_string(length) +
                              " above its capacity " + std::to_string(textCapacity(text.field))));
        }
    }
}

// Counts are signed 16-bit numbers, so stored bytes FF FF read as -1 and are reported. The two
// loops judge independently: 0 made with -1 attempted gives both a negative finding and a
// made-above-attempted finding.
void checkCounts(std::vector<std::string>& findings, std::int64_t recordAt,
                 const RecordBuffer& record) {
    for (const FieldName<NumberField>& count : kCounts) {
        const std::int16_t value = recordNumber(record, count.field);
        if (value < 0) {
            findings.push_back(recordFinding(
                recordAt, std::string(count.name) + " " + std::to_string(value) + " is negative"));
        }
    }
    for (const MadeAttempted& shot : kShots) {
        const std::int16_t made = recordNumber(record, shot.made);
        const std::int16_t attempted = recordNumber(record, shot.attempted);
        if (made > attempted) {
            findings.push_back(
                recordFinding(recordAt, std::string(shot.name) + " made " + std::to_string(made) +
                                            " above attempted " + std::to_string(attempted)));
        }
    }
}

// A byte below 0x20 or 0x7F in a stored text would act on a printer or a terminal: the first
// of each text, by its number and its picture.
void checkTexts(std::vector<std::string>& findings, std::int64_t recordAt,
                const RecordBuffer& record) {
    for (const FieldName<TextField>& text : kTexts) {
        // A length byte above capacity is a finding of its own; what follows it is no text.
        const int length = record[static_cast<std::size_t>(textOffset(text.field))];
        if (length > textCapacity(text.field)) continue;
        const std::string_view stored = recordText(record, text.field);
        // The cast to unsigned comes before the comparison because, where char is signed, a
        // character from 0x80 up would be negative and pass for a byte below 0x20.
        const auto control = std::find_if(stored.begin(), stored.end(), [](char character) {
            const auto byte = static_cast<std::uint8_t>(character);
            return byte < 0x20 || byte == 0x7F;
        });
        if (control == stored.end()) continue;
        const auto byte = static_cast<std::uint8_t>(*control);
        char number[8];
        std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned>(byte));
        findings.push_back(recordFinding(
            recordAt,
            std::string(text.name) + " holds the control byte " + number + " (" +
                cp437::toUtf8(std::string_view(&*control, 1), cp437::LineControls::AsGlyphs) +
                ") at character " + std::to_string(control - stored.begin() + 1)));
    }
}

// A size that is not a whole number of records.
void checkSize(std::vector<std::string>& findings, std::int64_t size) {
    // A negative size means the size is not known and yields nothing here. An empty file passes
    // too, since 0 divides evenly; checkHasControlRecord reports it. For 400 bytes the remainder
    // is 48, reported as 48 bytes after record 2.
    if (size < 0 || size % kRecordSize == 0) return;
    findings.push_back("file: " + std::to_string(size) + " bytes is not a whole number of " +
                       std::to_string(kRecordSize) + "-byte records (" +
                       std::to_string(size % kRecordSize) + " bytes after record " +
                       std::to_string(size / kRecordSize) + ")");
}

// The control record's name and NextRecord, of a file of records whole records. Gives
// NextRecord, or -1 when it is outside 2-32767.
std::int64_t checkControlRecord(std::vector<std::string>& findings, const RecordBuffer& control,
                                std::int64_t records) {
    if (recordText(control, TextField::LastName) != kControlRecordName) {
        findings.push_back(recordFinding(1, "name is not CONTROL RECORD"));
    }
    const std::int64_t nextRecord = recordNumber(control, kNextRecordField);
    if (!isNextRecord(nextRecord)) {
        findings.push_back(
            recordFinding(1, "NextRecord " + std::to_string(nextRecord) + " is outside 2-32767"));
        // With -1 the caller skips its test against NextRecord, so one bad number does not mark
        // the player records as out of place.
        return -1;
    }
    // NextRecord is one more than the last record in use, so with 10 records on file 11 passes and
    // 12 is reported. The value is still returned, as it lies in range.
    if (nextRecord - 1 > records) {
        findings.push_back(recordFinding(1, "NextRecord " + std::to_string(nextRecord) +
                                                " is past the " + std::to_string(records) +
                                                " records on file"));
    }
    return nextRecord;
}

// An empty file, one shorter than 176 bytes and an unknown size all count as 0 records and are
// reported here.
void checkHasControlRecord(std::vector<std::string>& findings, std::int64_t records) {
    if (records == 0) findings.push_back(recordFinding(1, "no control record"));
}

}  // namespace

std::vector<std::string> structureFindings(std::int64_t size, const RecordBuffer* control) {
    std::vector<std::string> findings;
    checkSize(findings, size);
    const std::int64_t records = size < 0 ? 0 : size / kRecordSize;
    if (control != nullptr && records > 0) checkControlRecord(findings, *control, records);
    checkHasControlRecord(findings, records);
    return findings;
}

// A failed read can still end in a summary of no findings, so a caller has to look at readStatus
// before relying on the summary. A file that is not open has size -1, counts as 0 records and gets
// only the finding of a missing control record.
CheckResult checkDataFile(DataFile& file) {
    CheckResult result;
    std::vector<std::string>& findings = result.findings;
    const std::string name = file.path().filename().string();
    const std::int64_t size = file.byteSize();
    const std::int64_t records = size < 0 ? 0 : size / kRecordSize;
    checkSize(findings, size);

    std::int64_t nextRecord = -1;  // known only with a whole control record
    // Lives until the function returns, so block reading is switched off again even if building a
    // finding throws.
    const SequentialReading sequential(file);
    // A status left over from an earlier step would make every seek and read below do nothing.
    file.setStatus(file_status::Ok);
    // Nothing reads a record past the last record number there is: those are counted in one
    // finding, not read one by one (a huge sparse file would take hours).
    const std::int64_t numbered = std::min<std::int64_t>(records, kLastPossibleRecord);
    for (std::int64_t recordAt = 1; recordAt <= numbered; ++recordAt) {
        RecordBuffer record;
        file.seek(static_cast<std::int32_t>(recordAt));
        file.read(record);
        // Status and end of file are both tested before record is used, since a read that
        // transfers nothing leaves this new buffer without defined contents.
        if (file.status() != file_status::Ok) {
            result.readStatus = file.status();
            break;
        }
        if (file.endOfFile()) break;  // the file shrank while it was read
        checkLengthBytes(findings, recordAt, record);
        // Record 1 goes no further than this, because it is not a player: its NextRecord occupies
        // the bytes a player uses for Games.
        if (recordAt == 1) {
            nextRecord = checkControlRecord(findings, record, records);
            continue;
        }
        // With NextRecord 5, records 2 to 4 are expected; record 5 and later ones are reported,
        // then still checked like the others.
        if (nextRecord > 0 && recordAt >= nextRecord) {
            findings.push_back(recordFinding(
                recordAt, "past NextRecord - 1 (" + std::to_string(nextRecord - 1) + ")"));
        }
        checkTexts(findings, recordAt, record);
        checkCounts(findings, recordAt, record);
    }
    // Left out after a failed read, when the walk has not covered the numbered records.
    if (records > numbered && result.readStatus == file_status::Ok) {
        findings.push_back("file: " + std::to_string(records - numbered) + " records past record " +
                           std::to_string(kLastPossibleRecord) + ", the last record number");
    }
    checkHasControlRecord(findings, records);

    const std::string recordCount =
        std::to_string(records) + (records == 1 ? " record" : " records");
    if (findings.empty()) {
        result.summary = name + ": no findings in " + recordCount;
    } else {
        result.summary = name + ": " + std::to_string(findings.size()) +
                         (findings.size() == 1 ? " finding in " : " findings in ") + recordCount;
    }
    return result;
}

}  // namespace bsk
