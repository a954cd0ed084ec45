// The command line's reports and exports over a full data file (32,766 players), each written
// to a file, against the I/O floor measured in-process in the same run: reading the whole data
// file and writing a file of the output's size, in 64 KiB pieces.
//
// Usage: bench_commandline [runs]   (default 7; the median of the runs is reported)
// The commands run in-process through the command line's entry, as `bsktball report KIND
// --output FILE` and `bsktball export --output FILE` would.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"
#include "commandline/command_line.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor: the data file read whole, then outputBytes written to a new file.
double ioFloor(const fs::path& dataFile, std::uintmax_t outputBytes) {
    std::vector<char> buffer(64 * 1024, 'x');
    const Clock::time_point start = Clock::now();
    const int in = ::open(dataFile.c_str(), O_RDONLY);
    if (in < 0) throw std::runtime_error("cannot open the data file");
    std::vector<char> data(fs::file_size(dataFile));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(in, data.data() + done, data.size() - done);
        if (got <= 0) throw std::runtime_error("cannot read the data file");
        done += static_cast<std::size_t>(got);
    }
    ::close(in);
    const int out = ::open("floor.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) throw std::runtime_error("cannot create floor.out");
    for (std::uintmax_t left = outputBytes; left > 0;) {
        const std::size_t piece = std::min<std::uintmax_t>(left, buffer.size());
        if (::write(out, buffer.data(), piece) != static_cast<ssize_t>(piece))
            throw std::runtime_error("cannot write floor.out");
        left -= piece;
    }
    ::close(out);
    return millisecondsSince(start);
}

double runCommand(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"bsktball"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const Clock::time_point start = Clock::now();
    const int status = bsk::runCommandLine(static_cast<int>(argv.size()), argv.data());
    const double elapsed = millisecondsSince(start);
    if (status != 0) throw std::runtime_error("bsktball " + words.front() + " failed");
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char pattern[] = "/tmp/bench_commandline.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path directory = pattern;
    fs::current_path(directory);
    int result = 0;
    try {
        bsk::bench::writeFullDataFile("BSKTBALL.DAT");
        std::printf("Command line over %d players (data file %ju bytes), median of %d runs\n\n",
                    bsk::bench::kPlayers,
                    static_cast<std::uintmax_t>(fs::file_size("BSKTBALL.DAT")), runs);
        std::printf("%-28s %10s %10s %10s %8s  %s\n", "command", "bytes", "command ms", "floor ms",
                    "ratio", "goal");
        const struct {
            const char* name;
            std::vector<std::string> words;
            double goal;  // 0: none
        } commands[] = {
            {"report offensive", {"report", "offensive", "--output", "out.txt"}, 3.0},
            {"report defensive", {"report", "defensive", "--output", "out.txt"}, 3.0},
            {"report personal", {"report", "personal", "--output", "out.txt"}, 3.0},
            {"report ids", {"report", "ids", "--output", "out.txt"}, 2.0},
            {"export (csv)", {"export", "--output", "out.txt"}, 3.0},
            {"export --format json", {"export", "--format", "json", "--output", "out.txt"}, 0.0},
        };
        for (const auto& command : commands) {
            std::vector<double> commandTimes;
            std::vector<double> floorTimes;
            for (int run = 0; run < runs; ++run) {
                commandTimes.push_back(runCommand(command.words));
                floorTimes.push_back(ioFloor("BSKTBALL.DAT", fs::file_size("out.txt")));
            }
            const double commandTime = median(commandTimes);
            const double floor = median(floorTimes);
            const double ratio = commandTime / floor;
            char goal[32] = "";
            if (command.goal > 0) {
                std::snprintf(goal, sizeof goal, "<= %.0f %s", command.goal,
                              ratio <= command.goal ? "met" : "MISSED");
                if (ratio > command.goal) result = 1;
            }
            std::printf("%-28s %10ju %10.2f %10.2f %8.2f  %s\n", command.name,
                        static_cast<std::uintmax_t>(fs::file_size("out.txt")), commandTime, floor,
                        ratio, goal);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_commandline: %s\n", error.what());
        result = 2;
    }
    fs::current_path("/");
    fs::remove_all(directory);
    return result;
}
