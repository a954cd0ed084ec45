// The four reports over a full data file (32,766 players), each written to a file, against
// the I/O floor measured in the same run: `cp` of the data file plus `cat` writing an output
// of the report's size.
//
// Usage: bench_reports [runs]   (default 5; the median of the runs is reported)
// The reports run in-process: the whole program on the in-memory display, keys typed at the
// main menu (F4, the report's key, the destination, Enter, ESC, ESC).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "bench_data.h"
#include "bench_support.h"
#include "core/data/player_record.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/screen/memory_display.h"
#include "fullscreen/shell/application.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bsk::bench::Clock;
using bsk::bench::median;
using bsk::bench::millisecondsSince;

using bsk::bench::kPlayers;
using bsk::bench::writeFullDataFile;
constexpr const char* kDestination = "bench_report.txt";

// One report through the program: main menu F4, the report's key, destination, Enter, back.
double runReport(std::uint8_t reportScanCode) {
    bsk::MemoryDisplay display;
    const bsk::FixedClock clock({2026, 3, 14, 9, 26, 53});
    display.pushExtended(bsk::scan::F1 + 3);  // F4: the reports menu
    display.pushExtended(reportScanCode);
    display.pushCode(bsk::code::Tab);  // to the destination field
    display.pushExtended(bsk::scan::CtrlEnd);
    display.pushText(kDestination);
    display.pushCode(bsk::code::Enter);
    display.pushCode(bsk::code::Esc);  // the reports menu
    display.pushCode(bsk::code::Esc);  // the main menu: the end
    const Clock::time_point start = Clock::now();
    {
        bsk::Application application(display, clock, ".");
        application.run();
    }
    const double elapsed = millisecondsSince(start);
    if (display.pendingKeys() != 0 || display.bells() != 0)
        throw std::runtime_error("the report did not run as scripted");
    return elapsed;
}

// A command (no shell), timed from spawn to exit.
double runCommand(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = millisecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(words[0] + " failed");
    return elapsed;
}

// `cat source > copy`: the child's standard output opened on the copy, without a shell.
double runCatInto(const fs::path& source, const fs::path& copy) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, copy.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string cat = "cat";
    std::string name = source.string();
    char* argv[] = {cat.data(), name.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start cat");
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = millisecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cat failed");
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    return bsk::bench::runInScratchDirectory(argc, argv, 5, "bench_reports", [](int runs) {
        int result = 0;
        const Clock::time_point generating = Clock::now();
        writeFullDataFile("BSKTBALL.DAT");
        const double generated = millisecondsSince(generating);
        const auto dataBytes = fs::file_size("BSKTBALL.DAT");
        std::printf(
            "Reports over %d players (data file %ju bytes, written in %.1f ms), "
            "median of %d runs\n",
            kPlayers, static_cast<std::uintmax_t>(dataBytes), generated, runs);

        std::vector<double> copyTimes;
        for (int run = 0; run < runs; ++run) {
            copyTimes.push_back(runCommand({"cp", "BSKTBALL.DAT", "copy.dat"}));
        }
        const double copyTime = median(copyTimes);
        std::printf("reference: cp of the data file %.2f ms\n\n", copyTime);
        std::printf("%-26s %10s %10s %10s %10s %8s  %s\n", "report", "bytes", "report ms", "cat ms",
                    "floor ms", "ratio", "goal <= 3");

        const struct {
            const char* name;
            std::uint8_t scanCode;
        } reports[] = {
            {"OFFENSIVEREPORT (F1)", bsk::scan::F1},
            {"DEFENSIVEREPORT (F2)", static_cast<std::uint8_t>(bsk::scan::F1 + 1)},
            {"PERSONALREPORT (F3)", static_cast<std::uint8_t>(bsk::scan::F1 + 2)},
            {"IDLISTREPORT (F4)", static_cast<std::uint8_t>(bsk::scan::F1 + 3)},
        };
        for (const auto& report : reports) {
            std::vector<double> reportTimes;
            std::vector<double> catTimes;
            for (int run = 0; run < runs; ++run) {
                reportTimes.push_back(runReport(report.scanCode));
                catTimes.push_back(runCatInto(kDestination, "copy.txt"));
            }
            const double reportTime = median(reportTimes);
            const double catTime = median(catTimes);
            const double floor = copyTime + catTime;
            const double ratio = reportTime / floor;
            std::printf("%-26s %10ju %10.2f %10.2f %10.2f %8.2f  %s\n", report.name,
                        static_cast<std::uintmax_t>(fs::file_size(kDestination)), reportTime,
                        catTime, floor, ratio, ratio <= 3.0 ? "met" : "MISSED");
            if (ratio > 3.0) result = 1;
        }
        return result;
    });
}
