// Writes a data file for the browser tests: make_data_file PLAYERS.json DIRECTORY writes
// DIRECTORY/BSKTBALL.DAT holding a control record and the players of the JSON array, in its
// order. Each player is an object with the fields of PlayerData (absent ones are blank or 0);
// in the texts each character from U+0000 to U+00FF stands for the byte of that value, so a
// test can store any code page 437 byte.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data/data_file.h"
#include "support/data_file_builder.h"

namespace {

using nlohmann::json;

// The bytes of a JSON text whose characters are all U+0000 to U+00FF.
std::string recordBytes(const json& player, const char* name) {
    const std::string utf8 = player.value(name, std::string{});
    std::string bytes;
    for (std::size_t index = 0; index < utf8.size(); ++index) {
        const auto lead = static_cast<unsigned char>(utf8[index]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else if ((lead & 0xFE) == 0xC2 && index + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++index]);
            bytes += static_cast<char>(((lead & 0x03) << 6) | (next & 0x3F));
        } else {
            throw std::runtime_error(std::string(name) + ": a character above U+00FF");
        }
    }
    return bytes;
}

std::int16_t count(const json& player, const char* name) {
    return player.value(name, std::int16_t{0});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_data_file PLAYERS.json DIRECTORY\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        const json players = json::parse(in);
        std::vector<bsk::test::PlayerData> data;
        for (const json& player : players) {
            data.push_back({
                .lastName = recordBytes(player, "lastName"),
                .firstName = recordBytes(player, "firstName"),
                .team = recordBytes(player, "team"),
                .comments = recordBytes(player, "comments"),
                .games = count(player, "games"),
                .ftAttempts = count(player, "ftAttempts"),
                .ftMade = count(player, "ftMade"),
                .fgAttempts = count(player, "fgAttempts"),
                .fgMade = count(player, "fgMade"),
                .threeAttempts = count(player, "threeAttempts"),
                .threeMade = count(player, "threeMade"),
                .offRebounds = count(player, "offRebounds"),
                .assists = count(player, "assists"),
                .blocks = count(player, "blocks"),
                .steals = count(player, "steals"),
                .defRebounds = count(player, "defRebounds"),
                .fouls = count(player, "fouls"),
                .turnovers = count(player, "turnovers"),
            });
        }
        std::filesystem::create_directories(argv[2]);
        bsk::test::writeDataFile(std::filesystem::path(argv[2]) / bsk::kDataFileName, data);
    } catch (const std::exception& error) {
        std::cerr << "make_data_file: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
