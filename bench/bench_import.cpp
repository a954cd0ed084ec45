// The peak memory and time of the imports, run as the real program: `bsktball import games` of
// box scores of 10 MB and 100 MB into a full data file (32,766 players), and `bsktball import
// players` of a roster of 32,765 players into a new data file (all the records it can take).
//
// Usage: bench_import   (one run of each; the program is BSKTBALL_PROGRAM, or the bsktball of
// this build). The peak memory is the ru_maxrss that GNU time reports for the import. Goal: the
// import of the 100 MB box score under 32 MB. Exits 1 when it is missed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_support.h"
#include "pty_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bsk::bench::Clock;
using bsk::bench::millisecondsSince;

constexpr double kGoalMegabytes = 32.0;

struct Run {
    double milliseconds = 0;
    double megabytes = 0;
};

// A box score of at least bytes bytes: every player of the full file in turn, one game a row,
// in the columns and the CR LF line ends a spreadsheet saves. Each player gets so few rows
// that no total passes 32767.
void writeBoxScore(const fs::path& file, std::uintmax_t bytes) {
    std::ofstream out(file, std::ios::binary);
    out << "id,last_name,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\r\n";
    std::string rows;
    std::uintmax_t written = 0;
    for (int row = 0; written < bytes; ++row) {
        const int id = 2 + row % (bsk::bench::kNextRecord - 2);  // the IDs below NextRecord
        rows += std::to_string(id) + ",,1," + std::to_string(row % 3) + ",3,2,5,1," +
                std::to_string(2 + row % 2) + ",1,4,3,1,0,2,1\r\n";
        if (rows.size() >= 65536) {
            out << rows;
            written += rows.size();
            rows.clear();
        }
    }
    out << rows;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeRoster(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << "last_name,first_name,team,games,ftm,fta,comments\r\n";
    for (int player = 0; player < bsk::bench::kNextRecord - 2; ++player) {
        out << "Player" << player << ",Sam,Hawks," << player % 40 << ",1,2,Imported roster\r\n";
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// bsktball import KIND FILE under GNU time, which forks the program and reports its peak.
Run runImport(const char* kind, const fs::path& file) {
    const std::string program = bench::programPath().string();
    std::vector<std::string> words{"/usr/bin/time", "-f",    "%M",         "-o",
                                   "peak.txt",      program, "-C",         ".",
                                   "import",        kind,    file.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    // The "ID N: ..." lines of import players are not wanted.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start /usr/bin/time");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(std::string("bsktball import ") + kind + " failed");
    }
    Run run;
    run.milliseconds = millisecondsSince(start);
    long kilobytes = 0;
    std::ifstream("peak.txt") >> kilobytes;
    run.megabytes = static_cast<double>(kilobytes) / 1024.0;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    return bsk::bench::runInScratchDirectory(argc, argv, 1, "bench_import", [](int) {
        std::printf("%-44s %12s %10s %10s  %s\n", "import", "CSV bytes", "ms", "peak MB", "goal");
        const struct {
            const char* name;
            const char* kind;
            std::uintmax_t boxScoreBytes;  // 0: the roster
            double goal;                   // 0: none
        } imports[] = {
            {"games, 10 MB box score, full data file", "games", 10'000'000, 0},
            {"games, 100 MB box score, full data file", "games", 100'000'000, kGoalMegabytes},
            {"players, 32,765-player roster, new file", "players", 0, 0},
        };
        int result = 0;
        for (const auto& import : imports) {
            fs::remove("BSKTBALL.DAT");
            fs::remove("BSKTBALL.BAK");
            const fs::path csv = "import.csv";
            if (import.boxScoreBytes > 0) {
                bsk::bench::writeFullDataFile("BSKTBALL.DAT");
                writeBoxScore(csv, import.boxScoreBytes);
            } else {
                writeRoster(csv);
            }
            const Run run = runImport(import.kind, csv);
            char goal[32] = "";
            if (import.goal > 0) {
                const bool met = run.megabytes < import.goal;
                std::snprintf(goal, sizeof goal, "< %.0f MB %s", import.goal,
                              met ? "met" : "MISSED");
                if (!met) result = 1;
            }
            std::printf("%-44s %12ju %10.1f %10.2f  %s\n", import.name,
                        static_cast<std::uintmax_t>(fs::file_size(csv)), run.milliseconds,
                        run.megabytes, goal);
            fs::remove(csv);
        }
        return result;
    });
}
