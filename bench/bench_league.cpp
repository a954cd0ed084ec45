// A league of 40 full data files (32,766 players each, 1,310,640 players): `leaders --data ...`
// and `export --format csv --data ... --output FILE` run in-process against the floor of
// reading the 40 files and writing the same bytes (in 64 KiB pieces through one buffer, the
// output to the same file), and their peak memory as the real program under GNU time, for 10
// and 40 files (and leaders with --top 10 and --top 1000).
//
// Usage: bench_league [runs]   (default 3; the median of the runs is reported). Goals: each
// command within 3 times its floor; the export's peak memory for 40 files within 2 MB of its
// peak for 10 (it is streamed), and leaders' with --top 10 likewise (what it holds is bounded
// by --top, not by the players). Exits 1 when a goal is missed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_support.h"
#include "commandline/command_line.h"
#include "pty_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bsk::bench::Clock;
using bsk::bench::median;
using bsk::bench::millisecondsSince;

constexpr int kFiles = 40;
constexpr const char* kOutput = "out.csv";
constexpr double kGoalRatio = 3.0;
constexpr double kGoalMemoryGrowthMegabytes = 2.0;

fs::path teamFile(int index) {
    return fs::path("team" + std::to_string(index)) / "BSKTBALL.DAT";
}

// The --data options of the first files.
std::vector<std::string> dataOptions(int files) {
    std::vector<std::string> words;
    for (int index = 0; index < files; ++index) {
        words.push_back("--data");
        words.push_back(teamFile(index).parent_path().string());
    }
    return words;
}

// The floor: every file read to its end, then outputBytes written to output.
double ioFloor(std::uintmax_t outputBytes) {
    std::vector<char> buffer(64 * 1024, 'x');
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < kFiles; ++index) {
        const int in = ::open(teamFile(index).c_str(), O_RDONLY);
        if (in < 0) throw std::runtime_error("cannot open " + teamFile(index).string());
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0) throw std::runtime_error("cannot read a data file");
            if (got == 0) break;
        }
        ::close(in);
    }
    if (outputBytes > 0) {
        const int out = ::open(kOutput, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) throw std::runtime_error("cannot create the output");
        for (std::uintmax_t left = outputBytes; left > 0;) {
            const std::size_t piece = std::min<std::uintmax_t>(left, buffer.size());
            if (::write(out, buffer.data(), piece) != static_cast<ssize_t>(piece))
                throw std::runtime_error("cannot write the output");
            left -= piece;
        }
        if (::close(out) != 0) throw std::runtime_error("cannot close the output");
    }
    return millisecondsSince(start);
}

// The command in-process, its standard output to /dev/null (the leaders' table).
double runCommand(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"bsktball"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    const Clock::time_point start = Clock::now();
    const int status = bsk::runCommandLine(static_cast<int>(argv.size()), argv.data());
    const double elapsed = millisecondsSince(start);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    if (status != 0) throw std::runtime_error("bsktball " + words.front() + " failed");
    return elapsed;
}

// The peak memory (MB) of the program run with words under GNU time, output to /dev/null.
double peakMegabytes(const std::vector<std::string>& arguments) {
    const std::string program = bench::programPath().string();
    std::vector<std::string> words{"/usr/bin/time", "-f", "%M", "-o", "peak.txt", program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start /usr/bin/time");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("bsktball " + arguments.front() + " failed");
    }
    long kilobytes = 0;
    std::ifstream("peak.txt") >> kilobytes;
    return static_cast<double>(kilobytes) / 1024.0;
}

std::vector<std::string> join(std::vector<std::string> words,
                              const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    return bsk::bench::runInScratchDirectory(argc, argv, 3, "bench_league", [](int runs) {
        for (int index = 0; index < kFiles; ++index) {
            fs::create_directory(teamFile(index).parent_path());
            if (index == 0) {
                bsk::bench::writeFullDataFile(teamFile(0));
            } else {
                fs::copy_file(teamFile(0), teamFile(index));
            }
        }
        std::printf(
            "A league of %d data files of %d players (%ju bytes each), median of %d runs\n\n",
            kFiles, bsk::bench::kPlayers, static_cast<std::uintmax_t>(fs::file_size(teamFile(0))),
            runs);
        std::printf("%-36s %11s %10s %10s %8s  %s\n", "command", "bytes", "command ms", "floor ms",
                    "ratio", "goal");
        const struct {
            const char* name;
            std::vector<std::string> words;
            bool writesOutput;
        } commands[] = {
            {"leaders --by pts (40 files)", join({"leaders", "--by", "pts"}, dataOptions(kFiles)),
             false},
            {"export --format csv (40 files)",
             join({"export", "--format", "csv", "--output", kOutput}, dataOptions(kFiles)), true},
        };
        int result = 0;
        for (const auto& command : commands) {
            std::vector<double> commandTimes;
            std::vector<double> floorTimes;
            std::uintmax_t outputBytes = 0;
            for (int run = 0; run < runs; ++run) {
                commandTimes.push_back(runCommand(command.words));
                outputBytes = command.writesOutput ? fs::file_size(kOutput) : 0;
                floorTimes.push_back(ioFloor(outputBytes));
            }
            const double ratio = median(commandTimes) / median(floorTimes);
            const bool met = ratio <= kGoalRatio;
            if (!met) result = 1;
            std::printf("%-36s %11ju %10.1f %10.1f %8.2f  <= %.0f %s\n", command.name, outputBytes,
                        median(commandTimes), median(floorTimes), ratio, kGoalRatio,
                        met ? "met" : "MISSED");
        }

        std::printf("\n%-44s %12s %12s  %s\n", "peak memory, the program under GNU time",
                    "10 files MB", "40 files MB", "goal");
        const struct {
            const char* name;
            std::vector<std::string> words;
            bool goal;
        } peaks[] = {
            {"export --format csv --output FILE",
             {"export", "--format", "csv", "--output", kOutput},
             true},
            {"leaders --by pts --top 10", {"leaders", "--by", "pts", "--top", "10"}, true},
            {"leaders --by pts --top 1000", {"leaders", "--by", "pts", "--top", "1000"}, false},
        };
        for (const auto& peak : peaks) {
            const double ten = peakMegabytes(join(peak.words, dataOptions(10)));
            const double forty = peakMegabytes(join(peak.words, dataOptions(kFiles)));
            char goal[48] = "";
            if (peak.goal) {
                const bool met = forty - ten <= kGoalMemoryGrowthMegabytes;
                std::snprintf(goal, sizeof goal, "40 within %.0f MB of 10 %s",
                              kGoalMemoryGrowthMegabytes, met ? "met" : "MISSED");
                if (!met) result = 1;
            }
            std::printf("%-44s %12.2f %12.2f  %s\n", peak.name, ten, forty, goal);
        }
        return result;
    });
}
