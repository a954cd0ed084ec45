/*
 * Checks that closing a season either happens entirely or not at all. The close moves the data
 * file and its log to a new name and begins a fresh pair with the same players and zero counts. To
 * see what a sudden stop leaves, the fixture runs the close in a child process that exits right
 * after a chosen step; the parent then opens the files, completes what is pending and compares the
 * directory with the old season or the new one. Other tests cover the content of the new data file
 * and the refusals, which must leave every file as it was.
 */
#include "core/gamelog/season_close.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "base/digest.h"
#include "core/data/record_image.h"
#include "core/gamelog/game_change.h"
#include "game_log_fixture.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;

// The builder gives bytes, while the functions under test take the file's content as a string.
std::string bytesText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every count is set to something other than zero, so a field that the new season failed to clear
// would show.
test::PlayerData playerWithCounts(std::string_view last, std::string_view first,
                                  std::string_view team, std::string_view comments) {
    test::PlayerData player = test::storedPlayer(last, first, team, comments);
    player.games = 4;
    player.ftAttempts = 10;
    player.ftMade = 7;
    player.fgAttempts = 20;
    player.fgMade = 9;
    player.threeAttempts = 5;
    player.threeMade = 2;
    player.offRebounds = 3;
    player.assists = 6;
    player.blocks = 1;
    player.steals = 2;
    player.defRebounds = 8;
    player.fouls = 5;
    player.turnovers = 4;
    return player;
}

// The names of the entries of directory.
std::set<std::string> entriesOf(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class SeasonCloseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some tests call SetUp() again for each round of a loop, so it has to remove what the
        // round before left in the directory.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directory(dir_.path());
        test::writeFileBytes(
            dir_ / kDataFileName,
            test::dataFileBytes({playerWithCounts("Okafor", "Grace", "Eagles", ""),
                                 test::storedPlayer("Brown", "Ann", "Eagles", "")}));
        // One game logged through the four steps, so the two files agree.
        DataFile file(dir_.path());
        file.open(DataFile::Access::ReadWrite);
        GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        const std::string before = test::fileText(dir_ / kDataFileName);
        RecordImage image(before);
        // Record 3 is Brown, the second player, since record 1 is the control record. She has no
        // counts yet, so her record can simply be set to the sums of the game.
        RecordBuffer record = *image.readRecord(3);
        PlayerRecord(record).setNumber(NumberField::Games, 1);
        PlayerRecord(record).setNumber(NumberField::FTAttempts, 2);
        PlayerRecord(record).setNumber(NumberField::FTMade, 1);
        image.writeRecord(3, record);
        // The line holds the same numbers as the changed record, 1 game and 1 of 2 free throws. If
        // they differed, the log and the totals would disagree before the close begins.
        GameLine line;
        line.playerId = 3;
        line.games = 1;
        line.ftm = 1;
        line.fta = 2;
        changeTotals(file, log, image.content(),
                     {LogChange::Kind::AddGame, gameOn("2026-12-19"), {line}, 0});
        // Taken after the game is added, because this is the content that the close must keep
        // under the new name.
        oldData_ = test::fileText(dir_ / kDataFileName);
    }

    // Runs the close into NAME in a child process stopped for good (no destructor, no take
    // back) right after step stopAt, or not stopped when stopAt is 0.
    void runStoppedAt(int stopAt) {
        // A child process is needed because _exit runs no destructors: files and locks are left as
        // a crash would leave them, and the parent lives on to look at the result.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // No exception may leave the child, or it would go on running the parent's tests. Its
            // exit code tells the outcome: 0 is a stop as planned or a full run, 2 means the step
            // was not reached, and 3 means an exception.
            try {
                DataFile file(dir_.path());
                file.open(DataFile::Access::ReadWrite);
                GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
                // Anything left by an earlier stopped run is completed first, as a normal open
                // would do, so the close starts from a settled pair of files.
                completePendingChanges(file, log);
                // closeSeason calls this after each step. With stopAt 0 no step matches, and the
                // close runs to its end.
                closeSeason(file, log, name(), [stopAt](CloseStep step) {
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
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    // An exclusive open that completes what was stopped; the log's applied games after it.
    std::size_t gamesAfterCompletion() {
        // The log's path is taken from the opened data file, and both are opened for writing,
        // since completing may have to change either one.
        DataFile file(dir_.path());
        file.open(DataFile::Access::ReadWrite);
        GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        completePendingChanges(file, log);
        return log.appliedGames().size();
    }

    std::filesystem::path name() const { return dir_ / "s2026"; }

    // The old season in place, nothing of the close left.
    void expectOldSeason(const std::string& context) {
        // The data file is compared before anything is completed: a stop at this stage must not
        // have touched it. The directory is listed only afterwards, when the completion has
        // removed what the close had prepared.
        EXPECT_EQ(test::fileText(dir_ / kDataFileName), oldData_) << context;
        EXPECT_EQ(gamesAfterCompletion(), 1u) << context;
        const std::set<std::string> entries = entriesOf(dir_.path());
        EXPECT_FALSE(entries.contains("s2026.DAT")) << context;
        EXPECT_FALSE(entries.contains("s2026.DB")) << context;
        // The log's own side files may or may not be there, so names are matched by their
        // beginning. Names ending in .CLOSE pass that match and need the separate check.
        for (const std::string& entry : entries) {
            EXPECT_TRUE(entry == kDataFileName || entry == "BSKTBALL.BAK" ||
                        entry.starts_with("BSKTBALL.DB"))
                << context << ": " << entry;
            EXPECT_FALSE(entry.ends_with(".CLOSE")) << context << ": " << entry;
        }
    }

    // The new season in place, the old one kept whole under NAME.
    void expectNewSeason(const std::string& context) {
        // Here too the data file is read first, so the new content must already be in place before
        // the pending work is completed.
        EXPECT_EQ(test::fileText(dir_ / kDataFileName), newSeasonContent(oldData_)) << context;
        EXPECT_EQ(gamesAfterCompletion(), 0u) << context;
        EXPECT_EQ(test::fileText(dir_ / "s2026.DAT"), oldData_) << context;
        // (before the kept log is read: a reader leaves SQLite's files beside it)
        const std::set<std::string> expected{kDataFileName, "BSKTBALL.BAK", "BSKTBALL.DB.BAK",
                                             "s2026.DAT", "s2026.DB"};
        // The set is compared exactly: the new pair, its two backups and the kept pair, with
        // nothing left over from the close.
        EXPECT_EQ(entriesOf(dir_.path()), expected) << context;
        {
            const GameLog kept(dir_ / "s2026.DB", GameLog::Access::ReadOnly);
            ASSERT_TRUE(kept.exists()) << context;
            const std::vector<GameSummary> games = kept.appliedGames();
            ASSERT_EQ(games.size(), 1u) << context;
            // The digest in the kept log is that of the old data file, so the two files under the
            // new name still belong together.
            EXPECT_EQ(games[0].game.digest, digestOf(oldData_)) << context;
        }
    }

    test::TempDir dir_;
    std::string oldData_;
};

TEST(NewSeasonContent, KeepsTheControlRecordAndTheTextsAndZeroesEveryCount) {
    const std::vector<test::PlayerData> players{
        playerWithCounts("Okafor", "Grace", "Eagles", "captain"),
        playerWithCounts("Brown", "Ann", "Hawks", "")};
    std::string old = bytesText(test::dataFileBytes(players));
    old += "partial";  // a part of a record at the end
    const std::string fresh = newSeasonContent(old);
    // The control record and two players make three whole records; the seven characters at the end
    // are dropped.
    ASSERT_EQ(fresh.size(), 3u * kRecordSize);
    // The first record is copied as it is, byte for byte, because it is not a player.
    EXPECT_EQ(fresh.substr(0, kRecordSize), old.substr(0, kRecordSize));
    const RecordImage image(fresh);
    for (std::int32_t id = 2; id <= 3; ++id) {
        const RecordBuffer record = *image.readRecord(id);
        // The expected record is built from the same texts with no counts, and comparing all of it
        // shows both that the texts stay and that the numbers go. IDs start at 2, hence the index
        // id - 2.
        const RecordBuffer expected = test::playerRecord(
            test::storedPlayer(players[static_cast<std::size_t>(id - 2)].lastName,
                               players[static_cast<std::size_t>(id - 2)].firstName,
                               players[static_cast<std::size_t>(id - 2)].team,
                               players[static_cast<std::size_t>(id - 2)].comments));
        EXPECT_EQ(record, expected) << "ID " << id;
    }
}

TEST_F(SeasonCloseTest, KeepsTheSeasonUnderNameAndBeginsTheNextWithTheSamePlayers) {
    runStoppedAt(0);
    expectNewSeason("closed");
    // The backup holds the old season as well, so it can be found in two places after a close.
    EXPECT_EQ(test::fileText(dir_ / "BSKTBALL.BAK"), oldData_);
}

TEST_F(SeasonCloseTest, StoppedAtEachStepLeavesTheOldSeasonOrTheNewOneWithNameWhole) {
    // The loop goes through the steps by their numbers, so it needs CloseStep to have consecutive
    // values from BackedUp to Finished.
    for (int stopAt = static_cast<int>(CloseStep::BackedUp);
         stopAt <= static_cast<int>(CloseStep::Finished); ++stopAt) {
        SetUp();
        runStoppedAt(stopAt);
        const std::string context = "stopped after step " + std::to_string(stopAt);
        // Renamed is the turning point. A stop before it must lead back to the old season, and a
        // stop at it or later must lead on to the new one.
        if (stopAt < static_cast<int>(CloseStep::Renamed)) {
            expectOldSeason(context);
            // And the close can be made again.
            runStoppedAt(0);
        }
        // Both ways end here: either the completion finished the stopped close, or the second run
        // made it from the start.
        expectNewSeason(context);
    }
}

TEST_F(SeasonCloseTest, IsRefusedWithNothingChanged) {
    const struct {
        const char* what;
        // Puts the obstacle into a fresh directory before the close is tried.
        std::function<void(const std::filesystem::path& dir)> arrange;
        std::filesystem::path name;
        const char* message;
    } cases[] = {
        {"NAME.DAT exists",
         [](const std::filesystem::path& dir) { test::writeFileBytes(dir / "s2026.DAT", {}); },
         "s2026", "s2026.DAT: already exists; nothing closed"},
        {"NAME.DB exists",
         [](const std::filesystem::path& dir) { test::writeFileBytes(dir / "s2026.DB", {1}); },
         "s2026", "s2026.DB: already exists; nothing closed"},
        {"no directory of NAME", [](const std::filesystem::path&) {}, "missing/s2026",
         "missing: no such directory; nothing closed"},
        {"a live game",
         [](const std::filesystem::path& dir) {
             // The log is closed again when this returns, so the live game is found by a separate
             // open, as it would be in practice.
             GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
             log.startLiveGame(gameOn("2026-12-20", "Hawks"));
         },
         "s2026", "a game is live: 2026-12-20 vs Hawks; nothing closed"},
    };
    for (const auto& each : cases) {
        SetUp();
        each.arrange(dir_.path());
        // The snapshot is taken after the obstacle is in place, so that only changes by the
        // refused close itself can show.
        const std::set<std::string> entries = entriesOf(dir_.path());
        const std::string log = test::fileText(dir_ / "BSKTBALL.DB");
        {
            DataFile file(dir_.path());
            file.open(DataFile::Access::ReadWrite);
            GameLog gameLog(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
            try {
                // No callback is given here; a refusal has to come before the first step that
                // writes.
                closeSeason(file, gameLog, dir_ / each.name);
                ADD_FAILURE() << each.what << ": not refused";
            } catch (const GameLogError& error) {
                // Only the end is compared, because the message begins with the path of the
                // temporary directory.
                EXPECT_TRUE(std::string(error.what()).ends_with(each.message))
                    << each.what << ": " << error.what();
            }
        }
        // The scope above has closed both files by now, so the bytes compared are what the refused
        // close left on disk.
        EXPECT_EQ(test::fileText(dir_ / "BSKTBALL.DB"), log) << each.what;
        EXPECT_EQ(test::fileText(dir_ / kDataFileName), oldData_) << each.what;
        EXPECT_EQ(entriesOf(dir_.path()), entries) << each.what;
    }
}

}  // namespace
}  // namespace bsk
