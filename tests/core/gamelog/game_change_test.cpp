/*
 * Checks that a change touching both the data file and the game log ends up wholly done or wholly
 * undone, wherever it is cut short. The fixture writes a data file, a forked child runs
 * changeTotals and exits right after a chosen step, and the parent then reopens both files, calls
 * completePendingChanges and compares bytes and games with the state before or after. Stops after
 * steps 1 and 2 must lead back to the old state, stops after 3 and 4 on to the new one. Two
 * further tests cover a locked log and the findings of checkGameLog.
 */
#include "core/gamelog/game_change.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "base/digest.h"
#include "core/gamelog/game_log_check.h"
#include "game_log_fixture.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;

std::string bytesText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A data file of two players (IDs 2 and 3), with ID 2's free throws and games as given.
std::string dataBytes(std::int16_t ftMade, std::int16_t ftAttempts, std::int16_t games) {
    test::PlayerData first = test::storedPlayer("Okafor", "Grace", "Eagles", "");
    first.games = games;
    first.ftAttempts = ftAttempts;
    first.ftMade = ftMade;
    test::PlayerData second = test::storedPlayer("Brown", "Ann", "Eagles", "");
    second.games = 4;
    return bytesText(test::dataFileBytes({first, second}));
}

// The line whose counts take dataBytes(38, 60, 4) to dataBytes(40, 62, 5).
GameLine twoFreeThrows() {
    GameLine line;
    line.playerId = 2;
    line.games = 1;
    line.ftm = 2;
    line.fta = 2;
    return line;
}

class GameChangeTest : public ::testing::Test {
  protected:
    // The loops of two tests call this again by hand, since one test goes through several stops
    // and must start each from the old data file. It leaves the log alone, which is why those
    // loops remove BSKTBALL.DB themselves.
    void SetUp() override {
        test::writeFileBytes(dir_ / kDataFileName,
                             std::vector<std::uint8_t>(before_.begin(), before_.end()));
    }

    // Runs change in a child process stopped for good (no destructor, no rollback) right after
    // step stopAt, or not stopped when stopAt is 0.
    void runStoppedAt(int stopAt, const LogChange& change) { runStoppedAt(stopAt, change, after_); }
    void runStoppedAt(int stopAt, const LogChange& change, const std::string& newContent) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // Both files are opened inside the child, so the parent holds no handle or lock of
                // its own on them while the change runs. An SQLite connection must not be carried
                // across a fork.
                DataFile file(dir_.path());
                file.open(DataFile::Access::ReadWrite);
                GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
                changeTotals(file, log, newContent, change, [stopAt](ChangeStep step) {
                    // _exit ends the process without unwinding the stack, so neither file object
                    // gets to clean up, much as in a crash. It also keeps the child from running
                    // the fixture's destructors, which belong to the parent.
                    if (static_cast<int>(step) == stopAt) ::_exit(0);
                });
                ::_exit(stopAt == 0 ? 0 : 2);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                ::_exit(3);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Status 0 means the child stopped at the step asked for (or finished, for stopAt 0), 2
        // that the change finished without reaching that step, and 3 that an exception came out,
        // whose text is on stderr. A child killed by a signal fails WIFEXITED.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // What an exclusive open finds after completing: the data file's bytes and the log's games.
    std::pair<std::string, std::vector<Game>> afterCompletion() {
        DataFile file(dir_.path());
        file.open(DataFile::Access::ReadWrite);
        GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        completePendingChanges(file, log);
        EXPECT_TRUE(log.pendingGames().empty());
        std::vector<Game> games;
        for (const GameSummary& game : log.appliedGames()) games.push_back(game.game);
        // A live game is neither pending nor applied, so it has to be fetched apart; without this
        // a game returned to live would be missing from the result.
        if (const std::optional<Game> live = log.liveGame()) games.push_back(*live);
        return {test::fileText(dir_ / kDataFileName), games};
    }

    // The directory holds the two files and SQLite's own, no new data file left beside.
    void expectNoLeftovers() {
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            // The prefix lets through the log itself and the -wal and -shm files SQLite keeps
            // beside a database in WAL mode; a temporary data file under another name fails here.
            EXPECT_TRUE(name == kDataFileName || name.starts_with("BSKTBALL.DB")) << name;
        }
    }

    test::TempDir dir_;
    std::string before_ = dataBytes(38, 60, 4);
    std::string after_ = dataBytes(40, 62, 5);
};

TEST_F(GameChangeTest, AnImportStoppedAtEachStepLeavesBothFilesOldOrBothNew) {
    const LogChange change{LogChange::Kind::AddGame, gameOn("2026-12-19"), {twoFreeThrows()}, 0};
    for (int stopAt = 1; stopAt <= 4; ++stopAt) {
        SetUp();
        std::filesystem::remove(dir_ / "BSKTBALL.DB");
        runStoppedAt(stopAt, change);
        const auto [bytes, games] = afterCompletion();
        if (stopAt <= 2) {
            EXPECT_EQ(bytes, before_) << "stopped after step " << stopAt;
            EXPECT_TRUE(games.empty()) << "stopped after step " << stopAt;
        } else {
            EXPECT_EQ(bytes, after_) << "stopped after step " << stopAt;
            ASSERT_EQ(games.size(), 1u) << "stopped after step " << stopAt;
            EXPECT_EQ(games[0].digest, digestOf(after_));
        }
        expectNoLeftovers();
    }
}

TEST_F(GameChangeTest, ARemovalStoppedAtEachStepLeavesBothFilesOldOrBothNew) {
    for (int stopAt = 1; stopAt <= 4; ++stopAt) {
        // The game is in the log and in the totals (after_); its removal gives back before_.
        std::filesystem::remove(dir_ / "BSKTBALL.DB");
        test::writeFileBytes(dir_ / kDataFileName,
                             std::vector<std::uint8_t>(after_.begin(), after_.end()));
        std::int64_t id = 0;
        {
            GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite);
            id = log.addGame(gameOn("2026-12-19"), {twoFreeThrows()}, digestOf(after_));
            log.setState(id, GameState::Applied);
        }
        // A removal needs just the game's number, so game and lines stay empty, and the roles of
        // the two texts are swapped: after_ is the old state and before_ the new.
        runStoppedAt(stopAt, {LogChange::Kind::RemoveGame, {}, {}, id}, before_);
        const auto [bytes, games] = afterCompletion();
        if (stopAt <= 2) {
            EXPECT_EQ(bytes, after_) << "stopped after step " << stopAt;
            ASSERT_EQ(games.size(), 1u) << "stopped after step " << stopAt;
            EXPECT_EQ(games[0].state, GameState::Applied);
        } else {
            EXPECT_EQ(bytes, before_) << "stopped after step " << stopAt;
            EXPECT_TRUE(games.empty()) << "stopped after step " << stopAt;
        }
        expectNoLeftovers();
    }
}

TEST_F(GameChangeTest, ALiveEndStoppedBeforeTheRenameGoesBackToLiveWithItsEvents) {
    // Steps 2 and 3 are the two sides of the turning point, so one pass ends in the undone state
    // and the other in the finished one.
    for (int stopAt = 2; stopAt <= 3; ++stopAt) {
        SetUp();
        std::filesystem::remove(dir_ / "BSKTBALL.DB");
        std::int64_t id = 0;
        {
            GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite);
            Game game = gameOn("2026-03-05", "Owls");
            game.source = std::string(kLiveSource);
            id = log.startLiveGame(game);
            log.appendEvent(id, 1, 2, EventKind::FtMade);
            log.appendEvent(id, 1, 2, EventKind::FtMade);
        }
        runStoppedAt(stopAt, {LogChange::Kind::EndLiveGame, {}, {twoFreeThrows()}, id});
        const auto [bytes, games] = afterCompletion();
        ASSERT_EQ(games.size(), 1u);
        const GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadOnly);
        EXPECT_EQ(log.events(id).size(), 2u);
        if (stopAt == 2) {
            EXPECT_EQ(bytes, before_);
            EXPECT_EQ(games[0].state, GameState::Live);
            EXPECT_TRUE(log.lines(id).empty());
        } else {
            EXPECT_EQ(bytes, after_);
            EXPECT_EQ(games[0].state, GameState::Applied);
            EXPECT_EQ(log.lines(id), std::vector<GameLine>{twoFreeThrows()});
        }
    }
}

TEST_F(GameChangeTest, ALogThatCannotRecordTheChangeLeavesTheDataFileAsItWas) {
    {
        GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // The log must exist before another connection can lock it. A live game creates it without
        // leaving a pending one, which the check of pendingGames at the end relies on.
        log.startLiveGame(gameOn("2026-03-05"));
    }
    test::RawDatabase other(dir_ / "BSKTBALL.DB");
    other.execute("BEGIN IMMEDIATE");
    DataFile file(dir_.path());
    file.open(DataFile::Access::ReadWrite);
    // The log is opened outside the try block, so the lock error has to come from changeTotals and
    // not from opening. The short wait of 100 ms keeps the test quick.
    GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite, std::chrono::milliseconds(100));
    try {
        changeTotals(file, log, after_,
                     {LogChange::Kind::AddGame, gameOn("2026-12-19"), {twoFreeThrows()}, 0});
        ADD_FAILURE() << "changed";
    } catch (const GameLogError& error) {
        EXPECT_STREQ(error.what(), "BSKTBALL.DB: locked by another program");
    }
    other.execute("ROLLBACK");
    EXPECT_EQ(test::fileText(dir_ / kDataFileName), before_);
    EXPECT_TRUE(log.pendingGames().empty());
    expectNoLeftovers();
}

TEST_F(GameChangeTest, TheCheckFindsWhatTheLogAndTheTotalsDisagreeOn) {
    DataFile file(dir_.path());
    file.open(DataFile::Access::ReadWrite);
    EXPECT_TRUE(checkGameLog(dir_ / "BSKTBALL.DB", file).empty());  // no log, nothing found
    {
        GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // ID 2 has 38 made of 60 attempted in the data file. The log's 40 made is more than that
        // and is reported, while 41 attempted stays within 60.
        GameLine forty = twoFreeThrows();
        forty.ftm = 40;
        forty.fta = 41;  // 60 stored: no finding
        const std::int64_t first = log.addGame(gameOn("2026-12-01"), {forty}, "x");
        log.setState(first, GameState::Applied);
        const std::int64_t second = log.addGame(gameOn("2026-12-02"), {lineOf(9, 0, 0, 0, 0)}, "x");
        log.setState(second, GameState::Applied);
        log.addGame(gameOn("2026-12-03"), {}, "x");  // left adding
    }
    {
        test::RawDatabase raw(dir_ / "BSKTBALL.DB");
        // The log's own constraints refuse made above attempted, so the checks are switched off
        // for this connection to plant such a row.
        raw.execute(
            "PRAGMA ignore_check_constraints = ON;"
            " UPDATE lines SET fg3m = 2 WHERE player_id = 9");
    }
    EXPECT_EQ(checkGameLog(dir_ / "BSKTBALL.DB", file),
              (std::vector<std::string>{
                  "game 2: a line of ID 9, which is not a player (NextRecord 4)",
                  "game 2: ID 9: three-pointers made 2 above attempted 0",
                  "game 3: left adding by a change that was stopped (the next change of the "
                  "data file completes or undoes it)",
                  "record 2: the game log holds 40 free throws made, the data file 38",
              }));
    test::writeFileBytes(dir_ / "BSKTBALL.DB", std::vector<std::uint8_t>(2048, 'x'));
    EXPECT_EQ(checkGameLog(dir_ / "BSKTBALL.DB", file),
              std::vector<std::string>{"BSKTBALL.DB: not an SQLite database"});
}

}  // namespace
}  // namespace bsk
