/*
 * Maps the fields of a player onto the bytes of a record buffer. A text is a length byte followed
 * by its characters at a fixed offset, and a number is two bytes, low byte first.
 */
#include "common/player_record.h"

#include <algorithm>

namespace bsk {

int textOffset(TextField field) {
    switch (field) {
        case TextField::LastName:
            return 0;
        case TextField::FirstName:
            // Names lie 22 bytes apart: the length byte, 20 characters and one byte no text uses.
            return 22;
        case TextField::Team:
            return 44;
        case TextField::Comments:
            return 66;
    }
    return 0;
}

int textCapacity(TextField field) {
    return field == TextField::Comments ? 80 : 20;
}

std::string_view recordText(const RecordBuffer& buffer, TextField field) {
    const int offset = textOffset(field);
    // A damaged length byte, say 200, is cut to the capacity so the view stays inside its field.
    const int length = std::min<int>(buffer[static_cast<std::size_t>(offset)], textCapacity(field));
    return {reinterpret_cast<const char*>(buffer.data()) + offset + 1,
            static_cast<std::size_t>(length)};
}

std::string_view PlayerRecord::text(TextField field) const {
    return recordText(buffer_, field);
}

void PlayerRecord::setText(TextField field, std::string_view text) {
    const auto offset = static_cast<std::size_t>(textOffset(field));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(textCapacity(field)));
    buffer_[offset] = static_cast<std::uint8_t>(length);
    // Bytes past the new length keep their old content; the length byte alone ends the text.
    std::copy_n(text.begin(), length, buffer_.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

void PlayerRecord::setNumber(NumberField field, std::int16_t value) {
    const auto offset = static_cast<std::size_t>(field);
    const auto bits = static_cast<std::uint16_t>(value);
    // 300 is 0x012C, stored as 2C 01.
    buffer_[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    buffer_[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace bsk
