// Start-up of the real program on an 80 x 25 xterm-256color pseudo-terminal: the time from
// the spawn until the main menu has arrived, and the peak memory of the run (ru_maxrss).
//
// Usage: bench_startup [runs]   (default 20; median and worst are reported)
// The program is BSKTBALL_PROGRAM, or the bsktball of this build. Each run starts in a
// directory that already holds a data file, as most starts do; the first run creates it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_session.h"

namespace {

// The last text the main menu draws: row 24, after which only the cursor moves.
constexpr std::string_view kMenuEnd = "printed reports";
constexpr double kGoalMilliseconds = 20.0;
constexpr double kGoalMegabytes = 10.0;

struct Run {
    double milliseconds = 0;
    long maxResidentKilobytes = 0;
};

Run startOnce(const std::filesystem::path& program, const std::filesystem::path& directory) {
    bench::PtySession session({program, directory, false});
    const std::string shown = session.readUntilContains(kMenuEnd, 5000);
    if (shown.find(kMenuEnd) == std::string::npos)
        throw std::runtime_error("the main menu did not arrive: " + bench::visible(shown));
    Run run;
    run.milliseconds = bench::millisecondsBetween(session.started(), session.lastByte());
    session.readUntilQuiet(50);
    session.send(bench::kEsc);
    rusage usage{};
    session.wait(usage);
    run.maxResidentKilobytes = usage.ru_maxrss;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path program = bench::programPath();
    char pattern[] = "/tmp/bench_startup.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path directory = pattern;
    int result = 0;
    try {
        const Run first = startOnce(program, directory);  // creates BSKTBALL.DAT
        std::vector<double> times;
        long peak = first.maxResidentKilobytes;
        for (int i = 0; i < runs; ++i) {
            const Run run = startOnce(program, directory);
            times.push_back(run.milliseconds);
            peak = std::max(peak, run.maxResidentKilobytes);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        const double megabytes = static_cast<double>(peak) / 1024.0;
        std::printf("Start-up to the drawn main menu, %d runs (pty 80 x 25, TERM=xterm-256color)\n",
                    runs);
        std::printf("first start (creates the data file) %8.2f ms\n", first.milliseconds);
        std::printf(
            "start-up median %8.2f ms   worst %8.2f ms   goal < %.0f ms   ratio %.2f   %s\n",
            median, times.back(), kGoalMilliseconds, median / kGoalMilliseconds,
            median < kGoalMilliseconds ? "met" : "MISSED");
        std::printf("peak memory (ru_maxrss) %8.2f MB   goal < %.0f MB   ratio %.2f   %s\n",
                    megabytes, kGoalMegabytes, megabytes / kGoalMegabytes,
                    megabytes < kGoalMegabytes ? "met" : "MISSED");
        if (median >= kGoalMilliseconds || megabytes >= kGoalMegabytes) result = 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        result = 2;
    }
    std::filesystem::remove_all(directory);
    return result;
}
