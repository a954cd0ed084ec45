/*
 * Writes texts and numbers into a record buffer in their stored form, leaving the bytes of other
 * fields alone.
 */
#include "core/data/player_record.h"

#include <algorithm>

namespace bsk {

// A 25-character last name is stored as length 20 and its first 20 characters. Bytes after a
// shorter text keep their old contents.
void PlayerRecord::setText(TextField field, std::string_view text) {
    const auto offset = static_cast<std::size_t>(textOffset(field));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(textCapacity(field)));
    buffer_[offset] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, buffer_.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

// The low byte goes first: 300 is stored as 2C 01, and -1 as FF FF.
void PlayerRecord::setNumber(NumberField field, std::int16_t value) {
    const auto offset = static_cast<std::size_t>(field);
    const auto bits = static_cast<std::uint16_t>(value);
    buffer_[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    buffer_[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace bsk
