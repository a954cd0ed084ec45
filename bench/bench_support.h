#pragma once
// What the report and command-line benchmarks share: timing, the median of runs, and a run in
// a fresh temporary directory that is removed afterwards.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace bsk::bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs body(runs) in a new directory under /tmp (the current directory meanwhile) and removes
// it after. runs is the first argument, defaultRuns without one. Gives body's result (0: every
// goal met, 1: a goal missed), 2 when body throws, 1 when the directory cannot be made.
template <typename Body>
int runInScratchDirectory(int argc, char** argv, int defaultRuns, const char* name, Body body) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns;
    std::string pattern = std::string("/tmp/") + name + ".XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path directory = pattern;
    std::filesystem::current_path(directory);
    int result = 0;
    try {
        result = body(runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        result = 2;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(directory);
    return result;
}

}  // namespace bsk::bench
