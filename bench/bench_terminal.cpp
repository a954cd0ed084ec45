// Bytes the program sends to an 80 x 25 xterm-256color pseudo-terminal, with the clock frozen:
// the first drawing of the player statistics screen (F1 at the main menu), one typed
// character on it, and the pass after an invalid key (F5 on the ADD screen).
//
// Usage: bench_terminal [--show]   (--show prints the bytes of each step as escapes)
// The program is BSKTBALL_PROGRAM, or the bsktball of this build.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/pty_session.h"

namespace {

constexpr int kQuietMilliseconds = 150;

struct Step {
    const char* name;
    std::size_t bytes;
    std::size_t goal;
};

void report(const Step& step) {
    std::printf("%-44s %6zu bytes   goal <= %5zu   ratio %.2f   %s\n", step.name, step.bytes,
                step.goal, static_cast<double>(step.bytes) / static_cast<double>(step.goal),
                step.bytes <= step.goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const bool show = argc > 1 && std::strcmp(argv[1], "--show") == 0;
    const std::filesystem::path program = bench::programPath();
    char pattern[] = "/tmp/bench_terminal.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path directory = pattern;
    int result = 0;
    {
        bench::PtySession session({program, directory, true});
        const std::string startup = session.readUntilQuiet(kQuietMilliseconds);
        if (startup.find("Number of records") == std::string::npos) {
            std::fprintf(stderr, "the main menu did not arrive:\n%s\n",
                         bench::visible(startup).c_str());
            return 1;
        }

        session.send(bench::kF1);
        const std::string firstDrawing = session.readUntilQuiet(kQuietMilliseconds);
        session.send("A");
        const std::string typed = session.readUntilQuiet(kQuietMilliseconds);
        session.send(bench::kF5);
        const std::string invalidKey = session.readUntilQuiet(kQuietMilliseconds);
        // The next pass takes the message away again (and the typed character with it).
        session.send(bench::kF5);
        const std::string secondInvalidKey = session.readUntilQuiet(kQuietMilliseconds);

        session.send(bench::kEsc);
        session.readUntilQuiet(kQuietMilliseconds);
        session.send(bench::kEsc);
        rusage usage{};
        session.wait(usage);

        std::printf(
            "Terminal output on a pseudo-terminal, 80 x 25, TERM=xterm-256color, "
            "clock frozen at %s\n",
            bench::kFrozenMoment);
        std::printf("%-44s %6zu bytes   (reference, no goal)\n", "main menu at start-up",
                    startup.size());
        const Step steps[] = {
            {"player statistics screen, first drawing (F1)", firstDrawing.size(), 6000},
            {"one typed character", typed.size(), 16},
            {"pass after an invalid key (F5)", invalidKey.size(), 200},
        };
        for (const Step& step : steps) {
            report(step);
            if (step.bytes > step.goal) result = 1;
        }
        std::printf("%-44s %6zu bytes   (no goal)\n", "next pass (F5 again, message goes)",
                    secondInvalidKey.size());
        if (show) {
            std::printf("\nstart-up:\n%s\n", bench::visible(startup).c_str());
            std::printf("\nF1:\n%s\n", bench::visible(firstDrawing).c_str());
            std::printf("\ntyped A:\n%s\n", bench::visible(typed).c_str());
            std::printf("\nF5:\n%s\n", bench::visible(invalidKey).c_str());
            std::printf("\nF5 again:\n%s\n", bench::visible(secondInvalidKey).c_str());
        }
    }
    std::filesystem::remove_all(directory);
    return result;
}
