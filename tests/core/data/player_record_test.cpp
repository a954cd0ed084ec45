/*
 * Checks the byte layout of a player record through both ways of reading it: the PlayerRecord view
 * and the free functions recordText and recordNumber. The tests write through the view, look at
 * the raw bytes of the buffer, then read the values back. A text field is a length byte followed
 * by its characters; a number is two bytes, low byte first.
 */
#include "core/data/player_record.h"

#include <gtest/gtest.h>

#include <string>

namespace bsk {
namespace {

TEST(PlayerRecord, TextFieldsLieAtTheirOffsets) {
    struct Case {
        TextField field;
        int offset;
        int capacity;
    };
    const Case cases[] = {{TextField::LastName, 0, 20},
                          {TextField::FirstName, 22, 20},
                          {TextField::Team, 44, 20},
                          {TextField::Comments, 66, 80}};
    for (const Case& c : cases) {
        RecordBuffer buffer;
        // 0xEE differs from the 'x' written below and from both capacities, 20 and 80, so a stray
        // write beside the field shows.
        buffer.fill(0xEE);
        PlayerRecord record(buffer);
        // Longer than the largest capacity, 80, so the text is cut in each field.
        const std::string longText(100, 'x');
        record.setText(c.field, longText);
        const auto offset = static_cast<std::size_t>(c.offset);
        EXPECT_EQ(buffer[offset], c.capacity);
        EXPECT_EQ(record.text(c.field), longText.substr(0, static_cast<std::size_t>(c.capacity)));
        // Bytes before and after the field are not touched.
        if (offset > 0) {
            EXPECT_EQ(buffer[offset - 1], 0xEE);
        }
        EXPECT_EQ(buffer[offset + 1 + static_cast<std::size_t>(c.capacity)], 0xEE);

        // A shorter text leaves the rest of the field as it was.
        record.setText(c.field, "ab");
        EXPECT_EQ(buffer[offset], 2);
        EXPECT_EQ(record.text(c.field), "ab");
        // 'a' and 'b' take offset + 1 and offset + 2; the third character is still the old 'x'.
        EXPECT_EQ(buffer[offset + 3], 'x');

        // A damaged length byte reads as the capacity.
        buffer[offset] = 200;
        EXPECT_EQ(record.text(c.field).size(), static_cast<std::size_t>(c.capacity));
        EXPECT_EQ(recordText(buffer, c.field).size(), static_cast<std::size_t>(c.capacity));
    }
}

TEST(PlayerRecord, NumbersAreLittleEndianSigned16Bit) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    record.setNumber(NumberField::Games, 0x1234);
    // -2 is 0xFFFE in two's complement, so 0xFE lands at 174 and 0xFF at 175.
    record.setNumber(NumberField::Turnovers, -2);
    record.setNumber(NumberField::FTMade, -32767);
    EXPECT_EQ(buffer[148], 0x34);
    EXPECT_EQ(buffer[149], 0x12);
    EXPECT_EQ(buffer[174], 0xFE);
    EXPECT_EQ(buffer[175], 0xFF);
    EXPECT_EQ(record.number(NumberField::Games), 0x1234);
    EXPECT_EQ(record.number(NumberField::Turnovers), -2);
    EXPECT_EQ(recordNumber(buffer, NumberField::FTMade), -32767);
    EXPECT_EQ(buffer[150], 0);  // FTAttempts between them untouched
}

}  // namespace
}  // namespace bsk
