#pragma once
// A data file's bytes held in memory, read and written record by record as DataFile reads and
// writes the file: the import builds the new data file in one and writes it whole.

#include <cstdint>
#include <optional>
#include <string>

#include "core/data/control_record.h"
#include "core/data/player_record.h"

namespace bsk {

class RecordImage {
  public:
    explicit RecordImage(std::string content = {}) : content_(std::move(content)) {}

    // The whole records held (a part of a record at the end is none).
    std::int32_t wholeRecords() const {
        return static_cast<std::int32_t>(content_.size() / kRecordSize);
    }
    // Record recordNumber, or nothing past the last whole record.
    std::optional<RecordBuffer> readRecord(std::int32_t recordNumber) const;
    // Record 1, or nothing when there is no whole record.
    std::optional<ControlRecord> readControl() const;
    // Writes record recordNumber, lengthening the image with zero bytes when it ends before.
    void writeRecord(std::int32_t recordNumber, const RecordBuffer& record);
    void writeControl(const ControlRecord& control) { writeRecord(1, control.bytes); }

    const std::string& content() const { return content_; }
    std::string& content() { return content_; }

  private:
    std::string content_;
};

}  // namespace bsk
