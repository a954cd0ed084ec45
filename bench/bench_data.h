#pragma once
// The full data file of the benchmarks: 32,766 generated players (records 2 to 32767, the most
// a 16-bit record number reaches), the same on every run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/player_record.h"
#include "support/data_file_builder.h"

namespace bsk::bench {

namespace fs = std::filesystem;

inline constexpr int kPlayers = 32766;
inline constexpr std::int16_t kNextRecord = 32767;

// A deterministic spread of names, teams and counts.
struct Generator {
    std::uint32_t state = 12345;
    int next(int limit) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(limit));
    }
};

inline void writeFullDataFile(const fs::path& file) {
    static const char* const kLastNames[] = {"Anderson",  "Baker",      "Carter",    "Dawson",
                                             "Edwards",   "Fitzgerald", "Garcia",    "Hernandez",
                                             "Ivanovich", "Johnson",    "Kowalczyk", "Lindqvist"};
    static const char* const kFirstNames[] = {"Adam", "Beth", "Carl", "Dana", "Eric", "Fay"};
    static const char* const kTeams[] = {"Hawks", "Eagles", "Lions", "Tigers", "Bears"};
    Generator random;
    const auto count = [&random](int limit) {
        return static_cast<std::int16_t>(random.next(limit));
    };
    // The control record says the file is full: NextRecord is the last record number.
    std::vector<bsk::RecordBuffer> records{bsk::test::controlRecord(kNextRecord)};
    records.reserve(kPlayers + 1);
    for (int index = 0; index < kPlayers; ++index) {
        bsk::test::PlayerData player;
        // One draw after another, in this order: the file is the same on every run.
        player.lastName = std::string(kLastNames[random.next(12)]) + std::to_string(index);
        player.firstName = kFirstNames[random.next(6)];
        player.team = kTeams[random.next(5)];
        player.comments = "Generated player for the report benchmark";
        player.games = count(40);
        player.ftAttempts = count(200);
        player.ftMade = count(player.ftAttempts + 1);
        player.fgAttempts = count(400);
        player.fgMade = count(player.fgAttempts + 1);
        player.threeAttempts = count(150);
        player.threeMade = count(player.threeAttempts + 1);
        for (std::int16_t* field :
             {&player.offRebounds, &player.assists, &player.blocks, &player.steals,
              &player.defRebounds, &player.fouls, &player.turnovers}) {
            *field = count(300);
        }
        records.push_back(bsk::test::playerRecord(player));
    }
    bsk::test::writeRecords(file, records);
}

}  // namespace bsk::bench
