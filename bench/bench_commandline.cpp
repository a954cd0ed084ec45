// The command line's reports and exports over a full data file (32,766 players), each written
// to a file, against the I/O floor measured in-process in the same run: the whole data file
// read and a file of the output's size written, both in 64 KiB pieces through one buffer, the
// output to the same file the command writes.
//
// Usage: bench_commandline [runs]   (default 7; the median of the runs is reported, and the
// ratio of the fastest run of the command to the fastest floor)
// The commands run in-process through the command line's entry, as `bsktball report KIND
// --output FILE` and `bsktball export --output FILE` would. Exits 1 when a goal is missed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using bsk::bench::Clock;
using bsk::bench::median;

constexpr const char* kOutput = "out.txt";

}  // namespace

int main(int argc, char** argv) {
    return bsk::bench::runInScratchDirectory(argc, argv, 7, "bench_commandline", [](int runs) {
        bsk::bench::writeFullDataFile("BSKTBALL.DAT");
        std::printf("Command line over %d players (data file %ju bytes), median of %d runs\n\n",
                    bsk::bench::kPlayers,
                    static_cast<std::uintmax_t>(fs::file_size("BSKTBALL.DAT")), runs);
        std::printf("%-28s %10s %10s %10s %8s %8s  %s\n", "command", "bytes", "command ms",
                    "floor ms", "ratio", "min", "goal");
        const struct {
            const char* name;
            std::vector<std::string> words;
            double goal;  // 0: none
        } commands[] = {
            {"report offensive", {"report", "offensive", "--output", kOutput}, 3.0},
            {"report defensive", {"report", "defensive", "--output", kOutput}, 3.0},
            {"report personal", {"report", "personal", "--output", kOutput}, 3.0},
            {"report ids", {"report", "ids", "--output", kOutput}, 2.0},
            {"export (csv)", {"export", "--output", kOutput}, 3.0},
            {"export --format json", {"export", "--format", "json", "--output", kOutput}, 0.0},
        };
        int result = 0;
        for (const auto& command : commands) {
            std::vector<double> commandTimes;
            std::vector<double> floorTimes;
            std::uintmax_t outputBytes = 0;
            for (int run = 0; run < runs; ++run) {
                commandTimes.push_back(bsk::bench::runCommand(command.words));
                outputBytes = fs::file_size(kOutput);
                floorTimes.push_back(bsk::bench::ioFloor({"BSKTBALL.DAT"}, kOutput, outputBytes));
            }
            const double commandTime = median(commandTimes);
            const double floor = median(floorTimes);
            const double ratio = commandTime / floor;
            const double fastestRatio =
                *std::min_element(commandTimes.begin(), commandTimes.end()) /
                *std::min_element(floorTimes.begin(), floorTimes.end());
            char goal[32] = "";
            if (command.goal > 0) {
                std::snprintf(goal, sizeof goal, "<= %.0f %s", command.goal,
                              ratio <= command.goal ? "met" : "MISSED");
                if (ratio > command.goal) result = 1;
            }
            std::printf("%-28s %10ju %10.2f %10.2f %8.2f %8.2f  %s\n", command.name, outputBytes,
                        commandTime, floor, ratio, fastestRatio, goal);
        }
        return result;
    });
}
