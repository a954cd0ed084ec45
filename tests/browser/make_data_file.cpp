// Writes a data file for the browser tests: make_data_file PLAYERS.json DIRECTORY [GAMES.json]
// writes DIRECTORY/BSKTBALL.DAT holding a control record and the players of the JSON array, in
// its order. Each player is an object with the fields of PlayerData (absent ones are blank or 0);
// in the texts each character from U+0000 to U+00FF stands for the byte of that value, so a
// test can store any code page 437 byte. With GAMES.json it also writes the game log
// DIRECTORY/BSKTBALL.DB with those games applied: each an object with date, team, opponent,
// site, opponentScore and kind (absent: not known, regular) and lines, an array of objects with
// id and the counts of GameLine by name (games 1 and the rest 0 when absent).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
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

void writeGameLog(const std::filesystem::path& path, const json& games) {
    bsk::GameLog log(path, bsk::GameLog::Access::ReadWrite);
    for (const json& entry : games) {
        bsk::Game game;
        game.date = entry.at("date").get<std::string>();
        game.team = entry.value("team", std::string{});
        game.opponent = entry.value("opponent", std::string{});
        if (entry.contains("site")) game.site = bsk::siteNamed(entry["site"].get<std::string>());
        if (entry.contains("opponentScore")) game.opponentScore = entry["opponentScore"];
        game.kind = bsk::kindNamed(entry.value("kind", std::string{"regular"})).value();
        game.source = "box.csv";
        std::vector<bsk::GameLine> lines;
        for (const json& row : entry.at("lines")) {
            bsk::GameLine line;
            line.playerId = row.at("id");
            line.games = row.value("games", std::int64_t{1});
            const std::pair<const char*, std::int64_t bsk::GameLine::*> counts[] = {
                {"ftm", &bsk::GameLine::ftm},   {"fta", &bsk::GameLine::fta},
                {"fg2m", &bsk::GameLine::fg2m}, {"fg2a", &bsk::GameLine::fg2a},
                {"fg3m", &bsk::GameLine::fg3m}, {"fg3a", &bsk::GameLine::fg3a},
                {"oreb", &bsk::GameLine::oreb}, {"dreb", &bsk::GameLine::dreb},
                {"ast", &bsk::GameLine::ast},   {"stl", &bsk::GameLine::stl},
                {"blk", &bsk::GameLine::blk},   {"pf", &bsk::GameLine::pf},
                {"tov", &bsk::GameLine::tov}};
            for (const auto& [name, count] : counts) line.*count = row.value(name, std::int64_t{0});
            lines.push_back(line);
        }
        log.setState(log.addGame(game, lines, "0000000000000000"), bsk::GameState::Applied);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: make_data_file PLAYERS.json DIRECTORY [GAMES.json]\n";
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
        if (argc == 4) {
            std::ifstream gamesIn(argv[3]);
            writeGameLog(std::filesystem::path(argv[2]) / "BSKTBALL.DB", json::parse(gamesIn));
        }
    } catch (const std::exception& error) {
        std::cerr << "make_data_file: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
