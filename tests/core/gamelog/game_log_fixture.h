#pragma once
// Games, lines and raw SQLite access for the game log's tests.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/gamelog/game_types.h"

namespace bsk::test {

inline Game gameOn(std::string date, std::string opponent = "Lincoln Lions",
                   std::string team = "Eagles") {
    Game game;
    game.date = std::move(date);
    game.team = std::move(team);
    game.opponent = std::move(opponent);
    game.site = GameSite::Home;
    game.opponentScore = 54;
    game.source = "box.csv";
    return game;
}

// A line of one game: free throws, twos and threes made of attempted, and the rest 1 each.
inline GameLine lineOf(std::int32_t id, std::int64_t ftm, std::int64_t fta, std::int64_t fg2m,
                       std::int64_t fg2a, std::int64_t fg3m = 0, std::int64_t fg3a = 0) {
    GameLine line;
    line.playerId = id;
    line.games = 1;
    line.ftm = ftm;
    line.fta = fta;
    line.fg2m = fg2m;
    line.fg2a = fg2a;
    line.fg3m = fg3m;
    line.fg3a = fg3a;
    line.oreb = line.dreb = line.ast = line.stl = line.blk = line.pf = line.tov = 1;
    return line;
}

// A connection of the test's own to a database file, apart from the program's.
class RawDatabase {
  public:
    explicit RawDatabase(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error("cannot open " + path.string());
        }
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void execute(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    // The first column of the first row as text ("" for none).
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        }
        std::string value;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace bsk::test
