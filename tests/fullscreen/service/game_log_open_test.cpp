// The full-screen program's side of the game log: its exclusive open completes or undoes a
// change that was stopped, a missing log is not made, and the first change of a run keeps the
// data file and the log as one backup pair.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/digest.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_log.h"
#include "fullscreen/service/bsktcomm.h"
#include "support/data_file_builder.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;

// Sets just the date, team and source; the other fields keep the defaults of Game.
Game importedGame(std::string date) {
    Game game;
    game.date = std::move(date);
    game.team = "Eagles";
    game.source = "box.csv";
    return game;
}

// One game with one free throw made out of one tried, the same counts that LogEnv gives its only
// player. Id 2 is that player, because record 1 is the control record and players start at record
// 2.
GameLine lineOf(std::int32_t id) {
    GameLine line;
    line.playerId = id;
    line.games = 1;
    line.ftm = line.fta = 1;
    return line;
}

// Writes the data file but neither opens it nor makes a log, so each test decides what lies on
// disk before env.comm.openOrCreate() runs.
struct LogEnv : test::TestEnv {
    LogEnv() {
        test::writeDataFile(dataPath(),
                            {{.lastName = "A", .games = 1, .ftAttempts = 1, .ftMade = 1}});
    }
    fs::path logPath() const { return dir / "BSKTBALL.DB"; }
};

TEST(GameLogAtOpen, AStoppedChangeIsCompletedWhenTheDataFileIsItsNewOneAndUndoneOtherwise) {
    LogEnv env;
    const std::string digest = digestOf(test::fileText(env.dataPath()));
    std::int64_t completed = 0;
    std::int64_t undone = 0;
    std::int64_t removal = 0;
    {
        // The inner scope closes this handle before the program opens the same log for itself.
        GameLog log(env.logPath(), GameLog::Access::ReadWrite);
        removal = log.addGame(importedGame("2026-12-18"), {lineOf(2)}, digest);
        log.setState(removal, GameState::Applied);
        // This digest is not the one of the data file on disk, so the removal has to be undone and
        // the game goes back to Applied, the state it had before.
        log.markRemoving(removal, "0123456789abcdef");  // its new data file never came
        // The digest given here is the data file's own, so this import counts as having reached
        // the file and only its state is still to be set. The next one carries a foreign digest
        // and has to vanish from the log.
        completed = log.addGame(importedGame("2026-12-19"), {lineOf(2)}, digest);
        undone = log.addGame(importedGame("2026-12-20"), {lineOf(2)}, "fedcba9876543210");
    }
    env.comm.openOrCreate();
    const GameLog log(env.logPath(), GameLog::Access::ReadOnly);
    EXPECT_TRUE(log.pendingGames().empty());
    ASSERT_TRUE(log.game(completed));
    EXPECT_EQ(log.game(completed)->state, GameState::Applied);
    EXPECT_FALSE(log.game(undone)) << "an import whose data file never came is taken back";
    ASSERT_TRUE(log.game(removal));
    EXPECT_EQ(log.game(removal)->state, GameState::Applied);
}

TEST(GameLogAtOpen, AMissingLogIsNotMadeAndTheBackupIsTheDataFileAlone) {
    LogEnv env;
    // Read before the program touches the file, so the backup is compared with the bytes from
    // before the run.
    const std::string before = test::fileText(env.dataPath());
    env.comm.openOrCreate();
    env.comm.beginWriteSequence("BSKTUPD1");
    EXPECT_FALSE(fs::exists(env.logPath()));
    EXPECT_FALSE(fs::exists(env.dir / kLogBackupFileName));
    EXPECT_EQ(test::fileText(env.dir / "BSKTBALL.BAK"), before);
}

TEST(GameLogAtOpen, TheFirstChangeKeepsTheDataFileAndTheLogAsOnePairThatRestoreTakes) {
    LogEnv env;
    const std::string before = test::fileText(env.dataPath());
    {
        GameLog log(env.logPath(), GameLog::Access::ReadWrite);
        const std::int64_t id =
            log.addGame(importedGame("2026-12-19"), {lineOf(2)}, digestOf(before));
        // Applied before the program opens the log, so no change is pending and the backup should
        // hold exactly one applied game.
        log.setState(id, GameState::Applied);
    }
    env.comm.openOrCreate();
    env.comm.beginWriteSequence("BSKTADD");
    ASSERT_TRUE(fs::exists(env.dir / kLogBackupFileName));
    EXPECT_EQ(test::fileText(env.dir / "BSKTBALL.BAK"), before);
    const GameLog backup(env.dir / kLogBackupFileName, GameLog::Access::ReadOnly);
    // The digest stored in the log's backup is what ties it to BSKTBALL.BAK: it must be that of
    // the data file's old bytes.
    EXPECT_EQ(backup.pairDigest(), std::optional<std::string>(digestOf(before)));
    EXPECT_EQ(backup.appliedGames().size(), 1u);
}

}  // namespace
}  // namespace bsk
