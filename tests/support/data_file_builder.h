#pragma once
// Data files for the tests, the fuzzers and the benchmarks: control records and player records
// built field by field, written as a whole file, and read back record by record.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/player_record.h"

namespace bsk::test {

struct PlayerData {
    std::string lastName{};
    std::string firstName{};
    std::string team{};
    std::string comments{};
    std::int16_t games = 0;
    std::int16_t ftAttempts = 0;
    std::int16_t ftMade = 0;
    std::int16_t fgAttempts = 0;
    std::int16_t fgMade = 0;
    std::int16_t threeAttempts = 0;
    std::int16_t threeMade = 0;
    std::int16_t offRebounds = 0;
    std::int16_t assists = 0;
    std::int16_t blocks = 0;
    std::int16_t steals = 0;
    std::int16_t defRebounds = 0;
    std::int16_t fouls = 0;
    std::int16_t turnovers = 0;
};

// A text as the player screens store it: blank-filled to the field's width.
std::string padded(std::string_view text, std::size_t width);
// A player with the four texts as the player screens store them and no counts.
PlayerData storedPlayer(std::string_view lastName, std::string_view firstName,
                        std::string_view team, std::string_view comments);

// Record 1 as the program creates it, holding nextRecord.
RecordBuffer controlRecord(std::int16_t nextRecord);
// A zero record with the player's fields filled in.
RecordBuffer playerRecord(const PlayerData& player);

// A control record with NextRecord 2 + the number of players, then the players.
std::vector<std::uint8_t> dataFileBytes(const std::vector<PlayerData>& players);

// Whole-file access for checking bytes on disk: fileBytes throws when the file cannot be
// read, fileText gives an empty string then.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);
std::string fileText(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The file holding exactly these records, one after another.
void writeRecords(const std::filesystem::path& file, const std::vector<RecordBuffer>& records);
// A control record with NextRecord 2 + the number of players, then the players.
void writeDataFile(const std::filesystem::path& file, const std::vector<PlayerData>& players);
// The whole records of a file (a partial record at the end is left out).
std::vector<RecordBuffer> readRecords(const std::filesystem::path& file);

}  // namespace bsk::test
