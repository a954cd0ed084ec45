/*
 * Turns the counts of player records into game lines, and makes copies of a data file's bytes with
 * game lines taken out or added. Record 1 is the control record, whose NextRecord bounds the IDs
 * in use; a player's ID is the record number, so ID n starts at byte (n - 1) * kRecordSize. Both
 * edits work on their own copy and return it only once all lines have passed, so a refused line
 * leaves no half-changed result.
 */
#include "core/gamelog/stored_totals.h"

#include <algorithm>
#include <cstring>

#include "base/text_format.h"
#include "core/data/player_walk.h"
#include "core/data/team_selection.h"

namespace bsk {

namespace {

constexpr std::string_view kStep = "read the totals";

// The largest signed 16-bit number. A sum is tested against it before the narrowing cast: 32760 +
// 7 passes, 32760 + 8 is refused.
constexpr std::int64_t kLargestCount = 32767;

}  // namespace

GameLine storedLine(const RecordBuffer& record, std::int32_t playerId) {
    GameLine line;
    line.playerId = playerId;
    // The index pairs the two tables, so a count moved in one has to move in the other; the
    // compile-time check compares only their lengths.
    for (std::size_t index = 0; index < std::size(kStoredCountFields); ++index) {
        line.*kCountFields[index].count = recordNumber(record, kStoredCountFields[index]);
    }
    return line;
}

StoredTotals readStoredTotals(DataFile& file) {
    StoredTotals totals;
    totals.nextRecord = file.readNextRecord(kStep);
    forEachPlayer(file, kAllTeams, kStep, [&totals](std::int16_t id, const RecordBuffer& record) {
        totals.players.push_back(storedLine(record, id));
    });
    return totals;
}

std::variant<std::string, ShortCount> totalsWithout(std::string_view content,
                                                    std::span<const GameLine> lines) {
    std::string changed(content);
    const std::size_t records = content.size() / kRecordSize;
    // Stays 0 when content has no whole record, and then no ID passes the test below.
    std::int64_t nextRecord = 0;
    if (records >= 1) {
        RecordBuffer control{};
        std::memcpy(control.data(), content.data(), kRecordSize);
        nextRecord = recordNumber(control, kNextRecordField);
    }
    for (const GameLine& line : lines) {
        // An ID below 1 wraps round to a huge index here, but the line is refused before the index
        // is used.
        const auto index = static_cast<std::size_t>(line.playerId) - 1;
        if (line.playerId < kFirstPlayerRecord || line.playerId >= nextRecord || index >= records) {
            return ShortCount{line.playerId, false, {}, {}, 0, 0};
        }
        RecordBuffer record{};
        // Read from changed, not content, so that two lines of one player add up: 10 stored, less
        // 4 and then 3, leaves 3.
        std::memcpy(record.data(), changed.data() + index * kRecordSize, kRecordSize);
        PlayerRecord player(record);
        for (std::size_t field = 0; field < std::size(kStoredCountFields); ++field) {
            const std::int64_t stored = player.number(kStoredCountFields[field]);
            const std::int64_t logged = line.*kCountFields[field].count;
            // Equal counts pass and leave 0; 5 stored against 7 logged is refused, and the
            // subtractions made so far are dropped with changed.
            if (stored < logged) {
                return ShortCount{
                    line.playerId,
                    true,
                    std::string(withoutTrailingBlanks(player.text(TextField::LastName))),
                    kCountFields[field].name,
                    stored,
                    logged};
            }
            player.setNumber(kStoredCountFields[field], static_cast<std::int16_t>(stored - logged));
        }
        std::memcpy(changed.data() + index * kRecordSize, record.data(), kRecordSize);
    }
    return changed;
}

std::optional<std::string> totalsWithLines(std::string_view content,
                                           std::span<const GameLine> lines, std::string& problem) {
    std::string result(content);
    const auto wholeRecords = static_cast<std::int64_t>(result.size() / kRecordSize);
    if (wholeRecords < 1) {
        problem = "no control record";
        return std::nullopt;
    }
    RecordBuffer record{};
    auto load = [&result, &record](std::int64_t number) {
        const auto offset = static_cast<std::size_t>((number - 1) * kRecordSize);
        std::copy_n(result.begin() + static_cast<std::ptrdiff_t>(offset), kRecordSize,
                    record.begin());
        return offset;
    };
    load(1);
    // Taken before the loop, because load puts each player's record over the control record in the
    // same buffer.
    const std::int16_t next = recordNumber(record, kNextRecordField);
    for (const GameLine& line : lines) {
        if (line.playerId < kFirstPlayerRecord || line.playerId >= next ||
            line.playerId > wholeRecords) {
            // NextRecord alone does not bound the read: with 5 whole records and a NextRecord of
            // 8, ID 6 is refused here.
            problem = "ID " + std::to_string(line.playerId) + " is not a player on file";
            return std::nullopt;
        }
        const std::size_t offset = load(line.playerId);
        for (std::size_t index = 0; index < std::size(kStoredCountFields); ++index) {
            const std::int64_t sum =
                recordNumber(record, kStoredCountFields[index]) + line.*kCountFields[index].count;
            if (sum > kLargestCount || sum < 0) {
                problem = "ID " + std::to_string(line.playerId) + ": " +
                          std::string(kCountFields[index].name) + " would pass 32767";
                return std::nullopt;
            }
            PlayerRecord(record).setNumber(kStoredCountFields[index],
                                           static_cast<std::int16_t>(sum));
        }
        std::copy(record.begin(), record.end(),
                  result.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return result;
}

}  // namespace bsk
