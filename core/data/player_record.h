#pragma once
// The 176-byte record of the data file, and typed access to its fields. Record 1 is the
// ControlRecord (its NextRecord shares the Games offset); every other record is a player.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bsk {

inline constexpr int kRecordSize = 176;
using RecordBuffer = std::array<std::uint8_t, kRecordSize>;

// Counted strings of the record: offset of the length byte and capacity.
enum class TextField { LastName, FirstName, Team, Comments };

// 16-bit little-endian integers of the record, by offset.
enum class NumberField : int {
    Games = 148,
    FTAttempts = 150,
    FTMade = 152,
    FGAttempts = 154,
    FGMade = 156,
    ThreeAttempts = 158,
    ThreeMade = 160,
    OffRebounds = 162,
    Assists = 164,
    Blocks = 166,
    Steals = 168,
    DefRebounds = 170,
    Fouls = 172,
    Turnovers = 174,
};
inline constexpr NumberField kNextRecordField = NumberField::Games;

constexpr int textOffset(TextField field) {
    switch (field) {
        case TextField::LastName:
            return 0;
        case TextField::FirstName:
            return 22;
        case TextField::Team:
            return 44;
        case TextField::Comments:
            return 66;
    }
    return 0;
}

constexpr int textCapacity(TextField field) {
    return field == TextField::Comments ? 80 : 20;
}

// A view of a record buffer. A length byte above its string's capacity reads as the capacity,
// so a damaged record never yields characters from outside its field.
class PlayerRecord {
  public:
    explicit PlayerRecord(RecordBuffer& buffer) : buffer_(buffer) {}

    std::string_view text(TextField field) const;          // inline below
    void setText(TextField field, std::string_view text);  // cut to the capacity
    std::int16_t number(NumberField field) const;          // inline below
    void setNumber(NumberField field, std::int16_t value);
    // The record viewed.
    const RecordBuffer& bytes() const { return buffer_; }

  private:
    RecordBuffer& buffer_;
};

// The same reads on a record that is not to be changed. Inline: the reports and the export
// read every field of every record.
inline std::string_view recordText(const RecordBuffer& buffer, TextField field) {
    const auto offset = static_cast<std::size_t>(textOffset(field));
    const auto length =
        std::min<std::size_t>(buffer[offset], static_cast<std::size_t>(textCapacity(field)));
    return {reinterpret_cast<const char*>(buffer.data()) + offset + 1, length};
}

inline std::string_view PlayerRecord::text(TextField field) const {
    return recordText(buffer_, field);
}

// Inline: the reports and the export read every count of every record.
inline std::int16_t recordNumber(const RecordBuffer& buffer, NumberField field) {
    const auto offset = static_cast<std::size_t>(field);
    return static_cast<std::int16_t>(buffer[offset] | (buffer[offset + 1] << 8));
}

inline std::int16_t PlayerRecord::number(NumberField field) const {
    return recordNumber(buffer_, field);
}

}  // namespace bsk
