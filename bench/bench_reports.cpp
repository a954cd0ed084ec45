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

#include "common/clock.h"
#include "common/player_record.h"
#include "screen/keys.h"
#include "screen/memory_display.h"
#include "shell/application.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 32766;  // records 2 to 32767, the most a 16-bit record number reaches
constexpr std::int16_t kNextRecord = 32767;
constexpr const char* kDestination = "bench_report.txt";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A deterministic spread of names, teams and counts.
struct Generator {
    std::uint32_t state = 12345;
    int next(int limit) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(limit));
    }
};

void writeFullDataFile(const fs::path& file) {
    static const char* const kLastNames[] = {"Anderson",  "Baker",      "Carter",    "Dawson",
                                             "Edwards",   "Fitzgerald", "Garcia",    "Hernandez",
                                             "Ivanovich", "Johnson",    "Kowalczyk", "Lindqvist"};
    static const char* const kFirstNames[] = {"Adam", "Beth", "Carl", "Dana", "Eric", "Fay"};
    static const char* const kTeams[] = {"Hawks", "Eagles", "Lions", "Tigers", "Bears"};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kPlayers + 1) * bsk::kRecordSize);
    bsk::RecordBuffer control{};
    bsk::PlayerRecord controlRecord(control);
    controlRecord.setText(bsk::TextField::LastName, "CONTROL RECORD");
    controlRecord.setNumber(bsk::kNextRecordField, kNextRecord);
    bytes.insert(bytes.end(), control.begin(), control.end());
    Generator random;
    for (int player = 0; player < kPlayers; ++player) {
        bsk::RecordBuffer buffer{};
        bsk::PlayerRecord record(buffer);
        record.setText(bsk::TextField::LastName,
                       std::string(kLastNames[random.next(12)]) + std::to_string(player));
        record.setText(bsk::TextField::FirstName, kFirstNames[random.next(6)]);
        record.setText(bsk::TextField::Team, kTeams[random.next(5)]);
        record.setText(bsk::TextField::Comments, "Generated player for the report benchmark");
        const auto count = [&random](int limit) {
            return static_cast<std::int16_t>(random.next(limit));
        };
        const std::int16_t games = count(40);
        record.setNumber(bsk::NumberField::Games, games);
        const std::int16_t ftAttempts = count(200);
        record.setNumber(bsk::NumberField::FTAttempts, ftAttempts);
        record.setNumber(bsk::NumberField::FTMade, count(ftAttempts + 1));
        const std::int16_t fgAttempts = count(400);
        record.setNumber(bsk::NumberField::FGAttempts, fgAttempts);
        record.setNumber(bsk::NumberField::FGMade, count(fgAttempts + 1));
        const std::int16_t threeAttempts = count(150);
        record.setNumber(bsk::NumberField::ThreeAttempts, threeAttempts);
        record.setNumber(bsk::NumberField::ThreeMade, count(threeAttempts + 1));
        for (const bsk::NumberField field :
             {bsk::NumberField::OffRebounds, bsk::NumberField::Assists, bsk::NumberField::Blocks,
              bsk::NumberField::Steals, bsk::NumberField::DefRebounds, bsk::NumberField::Fouls,
              bsk::NumberField::Turnovers}) {
            record.setNumber(field, count(300));
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.end());
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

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
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/bench_reports.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path directory = pattern;
    fs::current_path(directory);
    int result = 0;
    try {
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
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_reports: %s\n", error.what());
        result = 2;
    }
    fs::current_path("/");
    fs::remove_all(directory);
    return result;
}
