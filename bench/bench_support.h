#pragma once
// What the report and command-line benchmarks share: timing, the median of runs, a run in a
// fresh temporary directory that is removed afterwards, the I/O floor and a command run
// in-process.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandline/command_line.h"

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

// The floor: each input read to its end, then outputBytes written to output (truncated first,
// as a command's destination is), all in 64 KiB pieces through one buffer.
inline double ioFloor(std::initializer_list<std::filesystem::path> inputs,
                      const std::filesystem::path& output, std::uintmax_t outputBytes) {
    std::vector<char> buffer(64 * 1024, 'x');
    const Clock::time_point start = Clock::now();
    for (const std::filesystem::path& input : inputs) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0) throw std::runtime_error("cannot open " + input.string());
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0) throw std::runtime_error("cannot read " + input.string());
            if (got == 0) break;
        }
        ::close(in);
    }
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) throw std::runtime_error("cannot create " + output.string());
    for (std::uintmax_t left = outputBytes; left > 0;) {
        const std::size_t piece = std::min<std::uintmax_t>(left, buffer.size());
        if (::write(out, buffer.data(), piece) != static_cast<ssize_t>(piece))
            throw std::runtime_error("cannot write " + output.string());
        left -= piece;
    }
    if (::close(out) != 0) throw std::runtime_error("cannot close " + output.string());
    return millisecondsSince(start);
}

// Runs `bsktball WORDS...` in-process through the command line's entry; its time in ms.
inline double runCommand(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"bsktball"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const Clock::time_point start = Clock::now();
    const int status = bsk::runCommandLine(static_cast<int>(argv.size()), argv.data());
    const double elapsed = millisecondsSince(start);
    if (status != 0) throw std::runtime_error("bsktball " + words.front() + " failed");
    return elapsed;
}

}  // namespace bsk::bench
