#pragma once
// The full data file of the benchmarks: 32,766 generated players (records 2 to 32767, the most
// a 16-bit record number reaches), the same on every run.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/player_record.h"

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
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kPlayers + 1) * bsk::kRecordSize);
    bsk::RecordBuffer control{};
    bsk::PlayerRecord controlRecord(control);
    controlRecord.setText(bsk::TextField::LastName, "CONTROL RECORD");
    controlRecord.setNumber(bsk::kNextRecordField, kNextRecord);
    bytes.insert(bytes.end(), control.begin(), control.end());
    Generator random;
    for (int player = 0; player < kPlayers; ++player) {
        bsk::RecordBuffer buffer{};
        bsk::PlayerRecord record(buffer);
        record.setText(bsk::TextField::LastName,
                       std::string(kLastNames[random.next(12)]) + std::to_string(player));
        record.setText(bsk::TextField::FirstName, kFirstNames[random.next(6)]);
        record.setText(bsk::TextField::Team, kTeams[random.next(5)]);
        record.setText(bsk::TextField::Comments, "Generated player for the report benchmark");
        const auto count = [&random](int limit) {
            return static_cast<std::int16_t>(random.next(limit));
        };
        const std::int16_t games = count(40);
        record.setNumber(bsk::NumberField::Games, games);
        const std::int16_t ftAttempts = count(200);
        record.setNumber(bsk::NumberField::FTAttempts, ftAttempts);
        record.setNumber(bsk::NumberField::FTMade, count(ftAttempts + 1));
        const std::int16_t fgAttempts = count(400);
        record.setNumber(bsk::NumberField::FGAttempts, fgAttempts);
        record.setNumber(bsk::NumberField::FGMade, count(fgAttempts + 1));
        const std::int16_t threeAttempts = count(150);
        record.setNumber(bsk::NumberField::ThreeAttempts, threeAttempts);
        record.setNumber(bsk::NumberField::ThreeMade, count(threeAttempts + 1));
        for (const bsk::NumberField field :
             {bsk::NumberField::OffRebounds, bsk::NumberField::Assists, bsk::NumberField::Blocks,
              bsk::NumberField::Steals, bsk::NumberField::DefRebounds, bsk::NumberField::Fouls,
              bsk::NumberField::Turnovers}) {
            record.setNumber(field, count(300));
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.end());
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace bsk::bench
