// The live scorebook's speed on an 80 x 25 xterm-256color pseudo-terminal: an event's time
// from its key to the last byte of the screen's answer, less a cursor move's, against one
// durable insert into a game log measured in the same run; and the bytes an event sends
// (the changed row, the score and the play-by-play lines), against a whole screen's.
//
// Usage: bench_live [--show]   (--show prints the bytes of one event as escapes)
// The program is BSKTBALL_PROGRAM, or the bsktball of this build.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/pty_session.h"
#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "support/data_file_builder.h"

namespace {

constexpr int kQuietMilliseconds = 40;
constexpr int kRounds = 60;
constexpr std::string_view kDown = "\033[B";
constexpr std::string_view kUp = "\033[A";
// Events of several kinds, so that the play-by-play's lines differ as in a game.
constexpr std::string_view kEventKeys[] = {"2", "w", "3", "d", "a", "x", "q", "o"};
// An event sends the changed row, the score and the play-by-play's lines: well under a
// quarter of a whole screen.
constexpr std::size_t kEventBytesGoal = 1000;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timed {
    std::vector<double> milliseconds;
    std::vector<std::size_t> bytes;
};

// Each key of keys sent in turn, and the time to the last byte of its answer.
Timed timeKeys(bench::PtySession& session, const std::vector<std::string_view>& keys) {
    Timed timed;
    for (const std::string_view key : keys) {
        const bench::Clock::time_point sent = bench::Clock::now();
        session.send(key);
        const std::string answer = session.readUntilQuiet(kQuietMilliseconds);
        timed.milliseconds.push_back(bench::millisecondsBetween(sent, session.lastByte()));
        timed.bytes.push_back(answer.size());
    }
    return timed;
}

// One durable transaction of the game log, as an event costs: appendEvent on a live game of
// a log in the same file system, each after the same pause as the keys have between them
// (a sync after a pause costs more than one right after another).
std::vector<double> timeInserts(const std::filesystem::path& directory) {
    bsk::GameLog log(directory / "INSERT.DB", bsk::GameLog::Access::ReadWrite);
    bsk::Game game;
    game.date = "2026-03-14";
    game.source = "live";
    const std::int64_t id = log.startLiveGame(game);
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kQuietMilliseconds));
        const bench::Clock::time_point begin = bench::Clock::now();
        log.appendEvent(id, 1, 2, bsk::EventKind::Fg2Made);
        times.push_back(bench::millisecondsBetween(begin, bench::Clock::now()));
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const bool show = argc > 1 && std::strcmp(argv[1], "--show") == 0;
    const std::filesystem::path program = bench::programPath();
    char pattern[] = "/tmp/bench_live.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path directory = pattern;
    std::vector<bsk::test::PlayerData> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(
            bsk::test::storedPlayer("Player" + std::to_string(i + 2), "Pat", "Eagles", ""));
    }
    bsk::test::writeDataFile(directory / bsk::kDataFileName, players);
    int result = 0;
    {
        bench::PtySession session({program, directory, false, {"live", "--opponent", "Owls"}});
        const std::string first = session.readUntilContains("ESC=Leave", 5000);
        if (first.find("SCOREBOOK") == std::string::npos) {
            std::fprintf(stderr, "the scorebook did not arrive:\n%s\n",
                         bench::visible(first).c_str());
            return 1;
        }
        const std::string firstDrawing = first + session.readUntilQuiet(kQuietMilliseconds);

        std::vector<std::string_view> moves;
        std::vector<std::string_view> events;
        for (int round = 0; round < kRounds; ++round) {
            moves.push_back(round % 2 == 0 ? kDown : kUp);
            events.push_back(kEventKeys[static_cast<std::size_t>(round) % std::size(kEventKeys)]);
        }
        const Timed moved = timeKeys(session, moves);
        const Timed evented = timeKeys(session, events);
        session.send("\033");
        rusage usage{};
        session.wait(usage);
        const std::vector<double> inserts = timeInserts(directory);

        const double move = median(moved.milliseconds);
        const double event = median(evented.milliseconds);
        const double insert = median(inserts);
        const double eventCost = event - move;
        std::vector<double> eventBytes(evented.bytes.begin(), evented.bytes.end());
        const auto bytes = static_cast<std::size_t>(median(eventBytes));
        std::printf(
            "Live scorebook on a pseudo-terminal, 80 x 25, TERM=xterm-256color, %d rounds"
            " each (medians)\n",
            kRounds);
        std::printf("%-44s %8.3f ms\n", "cursor move, key to screen", move);
        std::printf("%-44s %8.3f ms\n", "event, key to screen", event);
        std::printf("%-44s %8.3f ms\n", "one durable insert into a game log", insert);
        const bool fast = eventCost <= 2 * insert;
        std::printf("%-44s %8.3f ms   goal <= %.3f (2 inserts)   ratio %.2f   %s\n",
                    "event less cursor move", eventCost, 2 * insert, eventCost / insert,
                    fast ? "met" : "MISSED");
        std::printf("%-44s %8zu bytes (reference, no goal)\n", "whole screen, first drawing",
                    firstDrawing.size());
        std::printf("%-44s %8zu bytes goal <= %zu   %s\n", "bytes sent per event", bytes,
                    kEventBytesGoal, bytes <= kEventBytesGoal ? "met" : "MISSED");
        if (!fast || bytes > kEventBytesGoal) result = 1;
        if (show) {
            bench::PtySession again({program, directory, false, {"live"}});
            again.readUntilContains("ESC=Leave", 5000);
            again.readUntilQuiet(kQuietMilliseconds);
            again.send("3");
            std::printf("\none event (a three made):\n%s\n",
                        bench::visible(again.readUntilQuiet(kQuietMilliseconds)).c_str());
            again.send("\033");
            again.wait(usage);
        }
    }
    std::filesystem::remove_all(directory);
    return result;
}
