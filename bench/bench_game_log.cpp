// The game log's cost, whole processes each, against floors measured in the same run:
// - import games of a 12-player box score into a full data file whose log holds a 40-game
//   season, against the same import without the log (this program run again as the import
//   was before the log: the data file read, the rows applied, the backup kept and the new file
//   put in place);
// - games, game show N and log ID on a log of 2,000 games x 12 players, against the sqlite3
//   command-line program running the equivalent query on the same file.
//
// Usage: bench_game_log [runs]   (default 9; medians reported). The program is
// $BSKTBALL_PROGRAM (default ./bsktball). Exits 1 when a goal is missed.

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/whole_file.h"
#include "bench_data.h"
#include "bench_support.h"
#include "core/data/backup_file.h"
#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "core/imports/csv_reader.h"
#include "core/imports/import_engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bsk::bench::Clock;
using bsk::bench::median;
using bsk::bench::millisecondsSince;

constexpr const char* kWithoutLog = "--import-without-log";
constexpr double kGoal = 1.5;

std::string program() {
    const char* path = std::getenv("BSKTBALL_PROGRAM");
    return path != nullptr ? path : "./bsktball";
}

// Runs words as a process with standard output to /dev/null; its wall time in ms.
double timedProcess(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + words.front());
    int status = 0;
    waitpid(child, &status, 0);
    const double elapsed = millisecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(words.front() + " " + words[1] + " failed");
    }
    return elapsed;
}

// The import of games as it was before the game log, for the floor.
int importWithoutLog(const char* csvFile) {
    bsk::DataFile file(".");
    file.open();
    if (file.status() != bsk::file_status::Ok) return 1;
    std::string content;
    if (bsk::readWholeFile(file.descriptor(), content) != 0) return 1;
    int error = 0;
    const bsk::UniqueFd csv = bsk::openRegularFile(csvFile, error);
    if (error != 0) return 1;
    bsk::RowImport import(bsk::ImportKind::Games, content);
    bsk::CsvReader reader(import);
    if (reader.readFile(csv.get()) != 0 || reader.problem()) return 1;
    const bsk::ImportResult result = import.finish();
    if (!result.problems.empty()) return 1;
    if (bsk::writeBackup(file.path(), file.descriptor(), content) != 0) return 1;
    return bsk::replaceWholeFile(file.path(), result.content, file.descriptor()) != 0 ? 1 : 0;
}

// Twelve players of one team in the full data file, as a box-score CSV.
void writeBoxScore(const fs::path& csv) {
    const std::vector<bsk::RecordBuffer> records = bsk::test::readRecords("BSKTBALL.DAT");
    std::string team;
    std::string text = "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\n";
    int found = 0;
    for (std::size_t index = 1; index + 1 < records.size() && found < 12; ++index) {
        const std::string playerTeam(bsk::recordText(records[index], bsk::TextField::Team));
        if (team.empty()) team = playerTeam;
        if (playerTeam != team) continue;
        text += std::to_string(index + 1) + ",1,2,3,4,7,1,3,1,4,2,1,0,2,1\n";
        ++found;
    }
    std::ofstream(csv) << text;
}

std::string dateOf(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "2027-%02d-%02d", 1 + day / 28 % 12, 1 + day % 28);
    return text;
}

void execute(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// A log of games games x 12 players beside the full data file, in one transaction.
void writeLargeLog(int games) {
    {
        bsk::GameLog log("BSKTBALL.DB", bsk::GameLog::Access::ReadWrite);
        bsk::Game game;
        game.date = dateOf(0);
        game.team = "Eagles";
        game.source = "bench.csv";
        log.setState(log.addGame(game, {}, "0000000000000000"), bsk::GameState::Applied);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open("BSKTBALL.DB", &db) != SQLITE_OK) throw std::runtime_error("open");
    execute(db, "DELETE FROM games; BEGIN");
    for (int game = 1; game <= games; ++game) {
        execute(db,
                "INSERT INTO games (game_id, date, team, opponent, site, opponent_score, kind,"
                " source, state, digest, created_at) VALUES (" +
                    std::to_string(game) + ", '" + dateOf(game) + "', 'Eagles', 'Opponent " +
                    std::to_string(game % 17) +
                    "', 'home', 60, 'regular', 'bench.csv', 'applied', '0000000000000000',"
                    " '2027-01-01T00:00:00Z')");
        for (int player = 2; player < 14; ++player) {
            execute(db, "INSERT INTO lines VALUES (" + std::to_string(game) + ", " +
                            std::to_string(player) + ", 1, 2, 3, 4, 7, 1, 3, 1, 4, 2, 1, 0, 2, 1)");
        }
    }
    execute(db, "COMMIT");
    sqlite3_close(db);
}

struct Row {
    const char* name;
    double command;
    double floor;
    double goal;
};

int report(const std::vector<Row>& rows) {
    int result = 0;
    std::printf("%-34s %11s %9s %7s  %s\n", "command", "command ms", "floor ms", "ratio", "goal");
    for (const Row& row : rows) {
        const double ratio = row.command / row.floor;
        const bool met = ratio <= row.goal;
        if (!met) result = 1;
        std::printf("%-34s %11.2f %9.2f %7.2f  <= %.1f %s\n", row.name, row.command, row.floor,
                    ratio, row.goal, met ? "met" : "MISSED");
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kWithoutLog) return importWithoutLog(argv[2]);
    const std::string self = fs::canonical("/proc/self/exe").string();
    return bsk::bench::runInScratchDirectory(argc, argv, 9, "bench_game_log", [&](int runs) {
        const std::string bsktball =
            program().find('/') == std::string::npos ? program() : fs::absolute(program()).string();
        std::vector<Row> rows;

        // The import, with a log of a 40-game season and without a log.
        bsk::bench::writeFullDataFile("BSKTBALL.DAT");
        writeBoxScore("box.csv");
        for (int game = 0; game < 40; ++game) {
            timedProcess({bsktball, "import", "games", "box.csv", "--date", dateOf(game)});
        }
        std::vector<double> withLog;
        std::vector<double> withoutLog;
        for (int run = 0; run < runs; ++run) {
            withLog.push_back(timedProcess(
                {bsktball, "import", "games", "box.csv", "--date", dateOf(100 + run)}));
            withoutLog.push_back(timedProcess({self, kWithoutLog, "box.csv"}));
        }
        rows.push_back(
            {"import games (12 players, 40 games)", median(withLog), median(withoutLog), kGoal});

        // The reading commands on 2,000 games x 12 players, against sqlite3.
        for (const char* name : {"BSKTBALL.DB", "BSKTBALL.DB.BAK", "BSKTBALL.BAK"})
            fs::remove(name);
        writeLargeLog(2000);
        const struct {
            const char* name;
            std::vector<std::string> words;
            const char* sql;
        } reads[] = {
            {"games",
             {bsktball, "games"},
             "SELECT g.game_id, g.date, g.team, g.opponent, g.site, g.kind,"
             " sum(l.ftm + 2 * l.fg2m + 3 * l.fg3m), g.opponent_score, count(*) FROM games g"
             " JOIN lines l ON l.game_id = g.game_id WHERE g.state = 'applied'"
             " GROUP BY g.game_id ORDER BY g.date, g.game_id"},
            {"game show 1000",
             {bsktball, "game", "show", "1000"},
             "SELECT g.*, l.* FROM games g JOIN lines l ON l.game_id = g.game_id"
             " WHERE g.game_id = 1000 ORDER BY l.player_id"},
            {"log 7",
             {bsktball, "log", "7"},
             // The team's points of each game too: the result needs them.
             "SELECT g.date, g.game_id, g.opponent, g.site, g.opponent_score,"
             " (SELECT sum(t.ftm + 2 * t.fg2m + 3 * t.fg3m) FROM lines t"
             " WHERE t.game_id = g.game_id), l.* FROM games g"
             " JOIN lines l ON l.game_id = g.game_id AND l.player_id = 7"
             " WHERE g.state = 'applied' ORDER BY g.date, g.game_id"},
        };
        for (const auto& read : reads) {
            std::vector<double> command;
            std::vector<double> floor;
            for (int run = 0; run < runs; ++run) {
                command.push_back(timedProcess(read.words));
                floor.push_back(timedProcess({"sqlite3", "-readonly", "BSKTBALL.DB", read.sql}));
            }
            rows.push_back({read.name, median(command), median(floor), kGoal});
        }
        std::printf("Game log: whole processes, median of %d runs\n\n", runs);
        return report(rows);
    });
}
