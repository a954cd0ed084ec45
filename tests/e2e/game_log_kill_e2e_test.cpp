// The data file and its game log killed together: import games and game remove on a full data
// file stopped by SIGKILL at random moments, and at every sync and rename they make (strace
// delivers the kill there, so every one of the four steps is cut at each of its ends). After
// the next exclusive open the two files agree, old with old or new with new, and check is
// clean.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fault_tools.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 30;
constexpr const char* kStateFiles[] = {"BSKTBALL.DAT", "BSKTBALL.DB", "BSKTBALL.BAK",
                                       "BSKTBALL.DB.BAK"};

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The two files and their backups as a job leaves them.
struct State {
    std::vector<std::string> bytes;  // of kStateFiles, in order
};

// A full data file (32,765 players of one team) with a season of one game, and a 12-player box
// score to import into it or take out again.
class GameLogKills : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records 2 to 32766: NextRecord 32767, no free record left.
        std::vector<test::PlayerData> players(32765,
                                              test::storedPlayer("Player", "", "Eagles", ""));
        test::writeDataFile(dir / "BSKTBALL.DAT", players);
        std::string box = "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast\n";
        for (int id = 2; id < 14; ++id) {
            box += std::to_string(id) + ",1,1,2,3,5,1,2,1,2," + std::to_string(id % 3) + "\n";
        }
        writeText(dir / "box.csv", box);
        writeText(dir / "none.csv", "id,ftm\n");
        const ProgramResult first = run({"import", "games", "box.csv", "--date", "2026-12-01"});
        ASSERT_EQ(first.status, 0) << first.err;
        oneGame = save();
        const ProgramResult second = run({"import", "games", "box.csv", "--date", "2026-12-02"});
        ASSERT_EQ(second.status, 0) << second.err;
        twoGames = save();
    }

    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments), dir.path()});
    }
    State save() const {
        State state;
        for (const char* name : kStateFiles) state.bytes.push_back(test::fileText(dir / name));
        return state;
    }
    // The files as they were, and nothing a killed job left beside them.
    void put(const State& state) const {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("BSKTBALL", 0) == 0 || name.rfind(".BSKTBALL", 0) == 0) {
                fs::remove(entry.path());
            }
        }
        for (std::size_t index = 0; index < state.bytes.size(); ++index) {
            writeText(dir / kStateFiles[index], state.bytes[index]);
        }
    }
    // The applied games' numbers in the log, as games lists them.
    std::string gameNumbers() const {
        const ProgramResult games = run({"games", "--format", "csv"});
        std::string numbers;
        std::size_t at = games.out.find("\r\n");
        while (at != std::string::npos && at + 2 < games.out.size()) {
            const std::size_t comma = games.out.find(',', at);
            numbers += games.out.substr(at + 2, comma - at - 2) + " ";
            at = games.out.find("\r\n", comma);
        }
        return numbers;
    }
    // After a job was stopped: the next exclusive open (an import of no rows) completes or
    // undoes what it left; then the data file is the old or the new one and the log holds the
    // games of that one, and check is clean. Returns true for the new one.
    bool expectAgreeing(const State& before, const std::string& gamesBefore, const State& after,
                        const std::string& gamesAfter) const {
        const ProgramResult open = run({"import", "games", "none.csv"});
        EXPECT_EQ(open.status, 0) << open.err;
        const std::string data = test::fileText(dir / "BSKTBALL.DAT");
        const bool isOld = data == before.bytes[0];
        const bool isNew = data == after.bytes[0];
        EXPECT_TRUE(isOld || isNew) << "the data file is neither the old nor the new one";
        EXPECT_EQ(gameNumbers(), isNew ? gamesAfter : gamesBefore)
            << "the log does not agree with the data file";
        const ProgramResult check = run({"check"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        return isNew;
    }

    // Kills job at random moments within its unkilled duration, starting each time from before.
    void killAtRandomMoments(const std::vector<std::string>& job, const State& before,
                             const std::string& gamesBefore, const State& after,
                             const std::string& gamesAfter) const {
        put(before);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(run(job).status, 0);
        const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        ASSERT_TRUE(save().bytes[0] == after.bytes[0]);
        std::mt19937 random(20261219);
        std::uniform_int_distribution<long> moment(0, duration.count() * 5 / 4);
        int newSeen = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            put(before);
            StartedProgram killed(ProgramRun{job, dir.path()});
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            killed.sendSignal(SIGKILL);
            killed.finish();
            newSeen += expectAgreeing(before, gamesBefore, after, gamesAfter);
            if (::testing::Test::HasFailure()) return;
        }
        std::cout << "[ kills ] " << kRounds - newSeen << " left the old pair, " << newSeen
                  << " the new one\n";
    }

    // Kills job at the nth call of each sync and rename it makes, n = 1, 2, ... until it runs
    // to its end: every step of the change is stopped before and after each of its syncs.
    void killAtEachStep(const std::vector<std::string>& job, const State& before,
                        const std::string& gamesBefore, const State& after,
                        const std::string& gamesAfter) const {
        int stops = 0;
        int newSeen = 0;
        for (const char* call : {"fsync", "fdatasync", "rename", "renameat", "renameat2"}) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
                ASSERT_LT(nth, 200) << "the job never ran to its end";
                put(before);
                // LeakSanitizer cannot run under ptrace.
                ProgramRun stopped{job, dir.path(), {withoutLeakCheck()}};
                stopped.launcher = {
                    "strace",
                    "-f",
                    "-qq",
                    "-o",
                    "/dev/null",
                    "-e",
                    std::string("trace=") + call,
                    "-e",
                    std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(nth)};
                const ProgramResult result = runProgram(stopped);
                const bool isNew = expectAgreeing(before, gamesBefore, after, gamesAfter);
                if (::testing::Test::HasFailure()) return;
                if (result.status == 0) {
                    EXPECT_TRUE(isNew) << "the job ran to its end";
                    break;
                }
                EXPECT_EQ(result.status, 128 + SIGKILL) << result.err;
                ++stops;
                newSeen += isNew;
            }
        }
        std::cout << "[ kills ] " << stops << " stops at a sync or rename, " << newSeen
                  << " left the new pair\n";
        EXPECT_GE(stops, 8) << "fewer stops than the four steps' syncs and renames";
        EXPECT_GT(newSeen, 0);
        EXPECT_LT(newSeen, stops);
    }

    test::TempDir dir;
    State oneGame;
    State twoGames;
};

const std::vector<std::string> kImport = {"import", "games", "box.csv", "--date", "2026-12-02"};
const std::vector<std::string> kRemove = {"game", "remove", "2"};

TEST_F(GameLogKills, ImportKilledAtRandomMomentsLeavesTheFilesAgreeing) {
    killAtRandomMoments(kImport, oneGame, "1 ", twoGames, "1 2 ");
}

TEST_F(GameLogKills, RemoveKilledAtRandomMomentsLeavesTheFilesAgreeing) {
    killAtRandomMoments(kRemove, twoGames, "1 2 ", oneGame, "1 ");
}

TEST_F(GameLogKills, ImportKilledAtEachSyncAndRenameLeavesTheFilesAgreeing) {
    killAtEachStep(kImport, oneGame, "1 ", twoGames, "1 2 ");
}

TEST_F(GameLogKills, RemoveKilledAtEachSyncAndRenameLeavesTheFilesAgreeing) {
    killAtEachStep(kRemove, twoGames, "1 2 ", oneGame, "1 ");
}

}  // namespace
}  // namespace bsk::e2e
