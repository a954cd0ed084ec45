// The season page with its games and a split export, against the I/O floor measured in-process
// in the same run: the data file and the game log read to their ends and a file of the output's
// size written (bench_support.h).
//
//   - `export --format html` of a 40-game season of one team of 15 players;
//   - `export --last 5` (CSV) of the full file (32,766 players) with a log of 2,000 games, 15
//     lines each (100 teams of 15 players, 20 games a team).
//
// A second reference, not the goal's: the cheapest read of the lines the command needs that
// SQLite's row format allows (one prepared statement stepping over the latest lines in table
// order, every count taken), with the data file read and the same bytes written. It shows how
// much of the command is SQLite's own cost of giving back a line.
//
// Usage: bench_splits [runs]   (default 7; the median of the runs is reported, and the ratio of
// the fastest run of the command to the fastest floor). Exits 1 when a goal is missed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_support.h"
#include "core/gamelog/game_log.h"
#include "core/gamelog/sqlite_connection.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutput = "out.txt";

// games games of teams teams of 15 players each (players 2, 3, ...: team t holds 2 + 15 t to
// 16 + 15 t), one game a day per team from 2026-01-01, lines varying with the game and player.
void writeGameLog(const fs::path& path, int games, int teams) {
    bsk::GameLog log(path, bsk::GameLog::Access::ReadWrite);
    bsk::bench::Generator random;
    for (int number = 0; number < games; ++number) {
        const int team = number % teams;
        const int day = number / teams;
        bsk::Game game;
        char date[16];
        std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + day / 28, 1 + day % 28);
        game.date = date;
        game.team = "Team " + std::to_string(team);
        game.opponent = "Rival " + std::to_string(random.next(10));
        game.site = random.next(2) == 0 ? bsk::GameSite::Home : bsk::GameSite::Away;
        game.opponentScore = 40 + random.next(50);
        game.source = "box.csv";
        std::vector<bsk::GameLine> lines;
        for (int seat = 0; seat < 15; ++seat) {
            bsk::GameLine line;
            line.playerId = 2 + 15 * team + seat;
            line.games = 1;
            line.fta = random.next(8);
            line.ftm = random.next(static_cast<int>(line.fta) + 1);
            line.fg2a = random.next(15);
            line.fg2m = random.next(static_cast<int>(line.fg2a) + 1);
            line.fg3a = random.next(8);
            line.fg3m = random.next(static_cast<int>(line.fg3a) + 1);
            for (std::int64_t* count :
                 {&line.oreb, &line.dreb, &line.ast, &line.stl, &line.blk, &line.pf, &line.tov}) {
                *count = random.next(5);
            }
            lines.push_back(line);
        }
        log.setState(log.addGame(game, lines, "0000000000000000"), bsk::GameState::Applied);
    }
}

// A data file of 15 players of "Team 0", the first 15 of the full file's names and counts.
void writeSeasonDataFile(const fs::path& file) {
    std::vector<bsk::test::PlayerData> players;
    for (int seat = 0; seat < 15; ++seat) {
        bsk::test::PlayerData player = bsk::test::storedPlayer(
            "Player" + std::to_string(seat), "Pat", bsk::test::padded("Team 0", 20), "");
        player.games = 40;
        player.ftAttempts = static_cast<std::int16_t>(100 + seat);
        player.ftMade = static_cast<std::int16_t>(70 + seat);
        player.fgAttempts = static_cast<std::int16_t>(300 + seat);
        player.fgMade = static_cast<std::int16_t>(140 + seat);
        players.push_back(player);
    }
    bsk::test::writeDataFile(file, players);
}

// The log opened and its latest `lines` lines read in table order, each count taken; then the
// data file read and outputBytes written as the floor does. Its time in ms.
double sqliteRead(std::int64_t lines, std::uintmax_t outputBytes) {
    const bsk::bench::Clock::time_point start = bsk::bench::Clock::now();
    std::int64_t sum = 0;
    {
        bsk::SqliteConnection db("BSKTBALL.DB", bsk::SqliteConnection::Mode::ReadOnly, 0);
        bsk::SqliteStatement query = db.prepare(
            "SELECT player_id, games, ftm, fta, fg2m, fg2a, fg3m, fg3a, oreb, dreb, ast, stl, blk,"
            " pf, tov FROM lines WHERE rowid > (SELECT max(rowid) FROM lines) - ?");
        query.bind(1, lines);
        while (query.step()) {
            for (int column = 0; column < 15; ++column) sum += query.integer(column);
        }
    }
    const double read = bsk::bench::millisecondsSince(start);
    if (sum == 0) throw std::runtime_error("the log's lines hold nothing");
    return read + bsk::bench::ioFloor({"BSKTBALL.DAT"}, kOutput, outputBytes);
}

struct Measured {
    double command;
    double floor;
    double fastestRatio;
    double sqlite;
    std::uintmax_t bytes;
};

// linesRead: how many lines of the log the command needs.
Measured measure(const std::vector<std::string>& words, std::int64_t linesRead, int runs) {
    std::vector<double> commandTimes;
    std::vector<double> floorTimes;
    std::vector<double> sqliteTimes;
    std::uintmax_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        commandTimes.push_back(bsk::bench::runCommand(words));
        bytes = fs::file_size(kOutput);
        floorTimes.push_back(bsk::bench::ioFloor({"BSKTBALL.DAT", "BSKTBALL.DB"}, kOutput, bytes));
        sqliteTimes.push_back(sqliteRead(linesRead, bytes));
    }
    return {bsk::bench::median(commandTimes), bsk::bench::median(floorTimes),
            *std::min_element(commandTimes.begin(), commandTimes.end()) /
                *std::min_element(floorTimes.begin(), floorTimes.end()),
            bsk::bench::median(sqliteTimes), bytes};
}

int report(const char* name, const Measured& measured, double goal) {
    const double ratio = measured.command / measured.floor;
    std::printf("%-30s %10ju %10.2f %10.3f %8.2f %8.2f  <= %.0f %-6s %9.2f %6.2f %6.2f\n", name,
                measured.bytes, measured.command, measured.floor, ratio, measured.fastestRatio,
                goal, ratio <= goal ? "met" : "MISSED", measured.sqlite,
                measured.sqlite / measured.floor, measured.command / measured.sqlite);
    return ratio <= goal ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return bsk::bench::runInScratchDirectory(argc, argv, 7, "bench_splits", [](int runs) {
        std::printf(
            "Median of %d runs; sqlite: the plain SQLite read of the same lines, its ratio to the "
            "floor, and the command's to it (reference, no goal)\n\n%-30s %10s %10s %10s %8s %8s "
            " %-11s %9s %6s %6s\n",
            runs, "command", "bytes", "command ms", "floor ms", "ratio", "min", "goal", "sqlite ms",
            "/floor", "cmd/it");
        int result = 0;
        fs::create_directory("season");
        fs::current_path("season");
        writeSeasonDataFile("BSKTBALL.DAT");
        writeGameLog("BSKTBALL.DB", 40, 1);
        result |= report(
            "season page, 40 games",
            measure({"export", "--format", "html", "--output", kOutput}, 40 * 15, runs), 3.0);
        fs::current_path("..");
        fs::create_directory("full");
        fs::current_path("full");
        bsk::bench::writeFullDataFile("BSKTBALL.DAT");
        writeGameLog("BSKTBALL.DB", 2000, 100);
        result |=
            report("export --last 5, 2000 games",
                   measure({"export", "--last", "5", "--output", kOutput}, 1500 * 5, runs), 3.0);
        fs::current_path("..");
        return result;
    });
}
