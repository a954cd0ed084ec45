/*
 * Records are numbered from 1 and lie end to end in one string; reads copy a record out, and
 * writes grow the string when needed.
 */
#include "core/data/record_image.h"

#include <algorithm>

namespace bsk {

std::optional<RecordBuffer> RecordImage::readRecord(std::int32_t recordNumber) const {
    if (recordNumber < 1 || recordNumber > wholeRecords()) return std::nullopt;
    RecordBuffer record;
    std::copy_n(content_.begin() + static_cast<std::ptrdiff_t>(recordOffset(recordNumber)),
                kRecordSize, record.begin());
    return record;
}

std::optional<ControlRecord> RecordImage::readControl() const {
    const std::optional<RecordBuffer> record = readRecord(1);
    if (!record) return std::nullopt;
    return ControlRecord{*record};
}

void RecordImage::writeRecord(std::int32_t recordNumber, const RecordBuffer& record) {
    const auto offset = static_cast<std::size_t>(recordOffset(recordNumber));
    // Records skipped over become zero bytes and count as whole: writing record 5 into an empty
    // image makes wholeRecords() 5.
    if (content_.size() < offset + kRecordSize) content_.resize(offset + kRecordSize, '\0');
    std::copy(record.begin(), record.end(), content_.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace bsk
