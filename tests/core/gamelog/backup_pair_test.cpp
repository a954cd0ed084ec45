/*
 * Checks that the data file and the game log are backed up and restored as one pair, tied by a
 * digest of the data file kept in the log's copy. Each test starts with a data file of one player
 * and no log; addGame changes both files, and withFiles opens them, completes pending changes,
 * runs a job and closes them. The tests then compare bytes and logged dates on disk. A state is
 * named by the player's number of games: state 2 is dataBytes(2) with its log.
 */
#include "core/gamelog/backup_pair.h"

#include <gtest/gtest.h>

#include "base/digest.h"
#include "core/data/backup_file.h"
#include "core/gamelog/game_change.h"
#include "game_log_fixture.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;

// The same number gives the same bytes, so a state can be compared, digested and written back by
// its number alone.
std::string dataBytes(std::int16_t games) {
    test::PlayerData player = test::storedPlayer("Okafor", "Grace", "Eagles", "");
    player.games = games;
    const std::vector<std::uint8_t> bytes = test::dataFileBytes({player});
    return {bytes.begin(), bytes.end()};
}

class BackupPairTest : public ::testing::Test {
  protected:
    void SetUp() override { write(dir_ / kDataFileName, dataBytes(0)); }

    static void write(const std::filesystem::path& path, const std::string& bytes) {
        test::writeFileBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // Opens the data file and its log as a change does, runs job, and closes them.
    template <typename Job>
    void withFiles(Job job) {
        DataFile file(dir_.path());
        file.open(DataFile::Access::ReadWrite);
        ASSERT_EQ(file.status(), 0);
        GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        // Runs before the job, so a test that leaves a half-done restore on disk finds it settled
        // once the job starts.
        completePendingChanges(file, log);
        job(file, log);
    }

    // Adds a game of one line with games played, the totals going to games played total.
    void addGame(std::int16_t total, const std::string& date) {
        withFiles([&](DataFile& file, GameLog& log) {
            // The line's figures are zero because the tests look at the number of games alone.
            // total is the new value in the data file, not an increase.
            GameLine line = lineOf(2, 0, 0, 0, 0);
            line.oreb = line.dreb = line.ast = line.stl = line.blk = line.pf = line.tov = 0;
            changeTotals(file, log, dataBytes(total),
                         {LogChange::Kind::AddGame, gameOn(date), {line}, 0});
        });
    }

    std::vector<std::string> loggedDates(const std::filesystem::path& path) {
        std::vector<std::string> dates;
        for (const GameSummary& game : GameLog(path, GameLog::Access::ReadOnly).appliedGames()) {
            dates.push_back(game.game.date);
        }
        return dates;
    }

    std::filesystem::path data() const { return dir_ / kDataFileName; }
    std::filesystem::path log() const { return dir_ / "BSKTBALL.DB"; }
    std::filesystem::path dataBackup() const { return dir_ / kBackupFileName; }
    std::filesystem::path logBackup() const { return dir_ / kLogBackupFileName; }

    test::TempDir dir_;
};

using Dates = std::vector<std::string>;

TEST_F(BackupPairTest, IsTakenTogetherAndMatched) {
    addGame(1, "2026-12-01");
    withFiles([](DataFile& file, GameLog& log) { backUpPair(file, log); });
    EXPECT_EQ(test::fileText(dataBackup()), dataBytes(1));
    EXPECT_EQ(loggedDates(logBackup()), Dates{"2026-12-01"});
    // The digest in the log's copy names the data backup it belongs to; a restore is refused when
    // the two do not agree.
    EXPECT_EQ(GameLog(logBackup(), GameLog::Access::ReadOnly).pairDigest(), digestOf(dataBytes(1)));
    // A copy in a rollback journal: reading it makes nothing beside it.
    EXPECT_EQ(test::fileBytes(logBackup()).at(18), 1);
    // The copy has been opened twice above, so files left by reading it would be here by now.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BSKTBALL.DB.BAK-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "BSKTBALL.DB.BAK-shm"));
    // The live log is no copy.
    EXPECT_FALSE(GameLog(log(), GameLog::Access::ReadOnly).pairDigest());
}

TEST_F(BackupPairTest, ARestorePutsThePairBackAndASecondUndoesIt) {
    addGame(1, "2026-12-01");
    withFiles([](DataFile& file, GameLog& log) { backUpPair(file, log); });
    addGame(2, "2026-12-02");
    // The backups hold state 1 and the live files state 2. The restore swaps them, so state 2
    // becomes the backup and the second restore below brings it back.
    withFiles([](DataFile& file, GameLog& log) {
        restorePair(file, log);
        EXPECT_EQ(log.appliedGames().size(), 1u);  // the object sees the restored log
    });
    EXPECT_EQ(test::fileText(data()), dataBytes(1));
    EXPECT_EQ(loggedDates(log()), Dates{"2026-12-01"});
    // The mark belongs to a copy; a log that is live again must not carry it.
    EXPECT_FALSE(GameLog(log(), GameLog::Access::ReadOnly).pairDigest());
    EXPECT_EQ(test::fileText(dataBackup()), dataBytes(2));
    EXPECT_EQ(loggedDates(logBackup()), (Dates{"2026-12-01", "2026-12-02"}));

    withFiles([](DataFile& file, GameLog& log) { restorePair(file, log); });
    EXPECT_EQ(test::fileText(data()), dataBytes(2));
    EXPECT_EQ(loggedDates(log()), (Dates{"2026-12-01", "2026-12-02"}));
    EXPECT_EQ(test::fileText(dataBackup()), dataBytes(1));
    EXPECT_EQ(loggedDates(logBackup()), Dates{"2026-12-01"});
    // The restored log takes changes as before.
    addGame(3, "2026-12-03");
    EXPECT_EQ(loggedDates(log()), (Dates{"2026-12-01", "2026-12-02", "2026-12-03"}));
}

TEST_F(BackupPairTest, APairWithoutALogRemovesTheLogAndItsFiles) {
    // If this file stayed, a later restore would find a log for a state that had none.
    write(logBackup(), "a stale log backup");
    withFiles([](DataFile& file, GameLog& log) { backUpPair(file, log); });
    EXPECT_FALSE(std::filesystem::exists(logBackup()));  // no log: the pair records that
    addGame(1, "2026-12-01");
    // State 0 had no log, so the restore removes the live one with its WAL files, and the log of
    // state 1 becomes the backup. The next restore goes the other way and leaves no log backup.
    withFiles([](DataFile& file, GameLog& log) { restorePair(file, log); });
    EXPECT_EQ(test::fileText(data()), dataBytes(0));
    for (const char* end : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(log().string() + end)) << end;
    }
    EXPECT_EQ(loggedDates(logBackup()), Dates{"2026-12-01"});
    withFiles([](DataFile& file, GameLog& log) { restorePair(file, log); });
    EXPECT_EQ(test::fileText(data()), dataBytes(1));
    EXPECT_EQ(loggedDates(log()), Dates{"2026-12-01"});
    EXPECT_FALSE(std::filesystem::exists(logBackup()));
}

TEST_F(BackupPairTest, BackupsThatDoNotMatchAreRefusedWithNothingChanged) {
    addGame(1, "2026-12-01");
    withFiles([](DataFile& file, GameLog& log) { backUpPair(file, log); });
    addGame(2, "2026-12-02");
    // The data backup alone taken again (a pair whose taking was stopped half way).
    withFiles([](DataFile& file, GameLog&) {
        // Now the data backup is state 2 while the log backup still carries the digest of state 1.
        ASSERT_EQ(backUpDataFile(file.path(), file.descriptor()), 0);
    });
    withFiles([](DataFile& file, GameLog& log) {
        // Caught by hand because the message is checked as well as the type.
        try {
            restorePair(file, log);
            ADD_FAILURE() << "restored";
        } catch (const GameLogError& error) {
            EXPECT_STREQ(error.what(),
                         "BSKTBALL.DB.BAK: not the pair of BSKTBALL.BAK (a backup that was "
                         "stopped while it was taken); nothing restored");
        }
    });
    EXPECT_EQ(test::fileText(data()), dataBytes(2));
    EXPECT_EQ(loggedDates(log()), (Dates{"2026-12-01", "2026-12-02"}));
    EXPECT_EQ(loggedDates(logBackup()), Dates{"2026-12-01"});
}

TEST_F(BackupPairTest, ALiveGameIsNotRestoredOver) {
    addGame(1, "2026-12-01");
    withFiles([](DataFile& file, GameLog& log) {
        backUpPair(file, log);
        // The live game is in the log but not in the backup just taken, so putting the old log
        // back would lose it.
        log.startLiveGame(gameOn("2026-03-05", "Owls"));
        EXPECT_THROW(restorePair(file, log), GameLogError);
    });
    EXPECT_EQ(test::fileText(data()), dataBytes(1));
    EXPECT_TRUE(GameLog(log(), GameLog::Access::ReadOnly).liveGame());
}

TEST_F(BackupPairTest, ARestoreStoppedAfterTheLogIsFinishedOrTakenBackAtTheNextOpen) {
    addGame(1, "2026-12-01");
    withFiles([](DataFile& file, GameLog& log) { backUpPair(file, log); });
    addGame(2, "2026-12-02");
    // After this the live files are state 1 and the backups state 2.
    withFiles([](DataFile& file, GameLog& log) { restorePair(file, log); });
    // As a restore of (2, its log) leaves it stopped after its log is in place: the log put
    // back, marked with its data file's digest, and the data file not yet.
    {
        test::RawDatabase raw(log());
        raw.execute(
            "CREATE TABLE backup_pair (data_digest TEXT NOT NULL);"
            " INSERT INTO backup_pair VALUES ('" +
            digestOf(dataBytes(1)) + "')");
    }
    GameLog(log(), GameLog::Access::ReadWrite).close();
    write(data(), dataBytes(2));
    {
        // The new pair in place: the backups hold the state before that restore.
        test::RawDatabase raw(logBackup());
        raw.execute("UPDATE backup_pair SET data_digest = '" + digestOf(dataBytes(2)) + "'");
    }
    // The log's mark names state 1, but the data file is state 2, the one the log backup is marked
    // with. Opening therefore takes the restore back: the log has its two games again and no mark.
    withFiles([](DataFile&, GameLog& log) {
        EXPECT_FALSE(log.pairDigest());
        EXPECT_EQ(log.appliedGames().size(), 2u);
    });
    EXPECT_EQ(loggedDates(log()), (Dates{"2026-12-01", "2026-12-02"}));

    // Stopped after the data file too: only the mark goes.
    {
        test::RawDatabase raw(log());
        raw.execute(
            "CREATE TABLE backup_pair (data_digest TEXT NOT NULL);"
            " INSERT INTO backup_pair VALUES ('" +
            digestOf(dataBytes(2)) + "')");
    }
    // Here the mark agrees with the data file, so both halves of the restore are in place and the
    // log keeps its games.
    withFiles([](DataFile&, GameLog& log) { EXPECT_FALSE(log.pairDigest()); });
    EXPECT_EQ(test::fileText(data()), dataBytes(2));
    EXPECT_EQ(loggedDates(log()), (Dates{"2026-12-01", "2026-12-02"}));
}

}  // namespace
}  // namespace bsk
