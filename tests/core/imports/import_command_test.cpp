/*
 * Runs the import command on real files in a temporary directory and checks its exit status, both
 * output streams, the data file and the backup. A successful import changes the data file and
 * keeps its earlier contents as the backup, while a refused one must leave both as they were, so
 * many tests compare the bytes before and after. Most go through the fixture, which writes a CSV
 * file and captures the result of runImport. The last test instead compares an imported player
 * with the same one entered on the Add screen.
 */
#include "core/imports/import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/data/backup_file.h"
#include "core/data/data_file.h"
#include "fullscreen/maintenance/add_screen.h"
#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/screen/keys.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;

struct ImportRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets its own fixture and so an empty directory: no data file or backup exists until
// the test or the import makes one.
class ImportCommandTest : public ::testing::Test {
  protected:
    fs::path csv(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        // Binary mode keeps the line ends as given. The temporary stream is closed at the end of
        // this statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    ImportRun run(ImportKind kind, const fs::path& file) {
        std::ostringstream out;
        std::ostringstream err;
        // The date is fixed so that the line reported for a game does not depend on the day the
        // test runs.
        const int status = runImport(kind, dir.path(), file, out, err, {}, {.date = "2026-12-19"});
        return {status, out.str(), err.str()};
    }
    fs::path data() const { return dir / kDataFileName; }
    fs::path backup() const { return dir / kBackupFileName; }

    test::TempDir dir;
};

// The second import builds on the file the first one made, so the steps must stay in this order.
TEST_F(ImportCommandTest, RosterThenGamesWithTheBackupOfTheFileBefore) {
    const ImportRun roster = run(ImportKind::Players, csv("roster.csv",
                                                          "last_name,first_name,team\r\n"
                                                          "Smith,Ann,Hawks\r\n"
                                                          "\xC3\x89lan,,Hawks\r\n"));
    EXPECT_EQ(roster.status, 0) << roster.err;
    // IDs start at 2 because the first record of the file is the control record; two players
    // therefore make three records. A player without a first name is listed without the comma.
    EXPECT_EQ(roster.out, "ID 2: Smith, Ann\nID 3: \xC3\x89lan\n2 players added\n");
    EXPECT_EQ(roster.err, "");
    EXPECT_FALSE(fs::exists(backup()));  // there was no file before
    const std::vector<std::uint8_t> afterRoster = test::fileBytes(data());
    ASSERT_EQ(afterRoster.size(), 3u * kRecordSize);

    const ImportRun games =
        run(ImportKind::Games, csv("game.csv", "id,fg2m,fg2a\n2,3,5\n3,1,1\n2,1,2\n"));
    EXPECT_EQ(games.status, 0) << games.err;
    // Player 2 has two rows but counts once among the players. The points are two for each of the
    // 3 + 1 + 1 field goals made, which gives 10.
    EXPECT_EQ(games.out, "game 1: 2026-12-19, 2 players, 10 points\n");
    const std::vector<RecordBuffer> records = test::readRecords(data());
    ASSERT_EQ(records.size(), 3u);
    // The player with ID n is at index n - 1. Both rows of player 2 are added up: two games, 3 + 1
    // made and 5 + 2 attempted.
    EXPECT_EQ(recordNumber(records[1], NumberField::Games), 2);
    EXPECT_EQ(recordNumber(records[1], NumberField::FGMade), 4);
    EXPECT_EQ(recordNumber(records[1], NumberField::FGAttempts), 7);
    EXPECT_EQ(recordNumber(records[2], NumberField::Games), 1);
    // The backup is the file as the roster import left it, before the games were added.
    EXPECT_EQ(test::fileBytes(backup()), afterRoster);
}

TEST_F(ImportCommandTest, RefusedImportTouchesNeitherFileAndListsAtMostTwentyProblems) {
    test::writeDataFile(data(), {{.lastName = "A"}});
    // Three arbitrary bytes stand as the backup, so that any overwriting of it would show.
    test::writeFileBytes(backup(), {1, 2, 3});
    const std::vector<std::uint8_t> before = test::fileBytes(data());
    std::string text = "id,ftm,fta\n";
    for (int i = 0; i < 25; ++i) text += "9,1,1\n";
    const ImportRun refused = run(ImportKind::Games, csv("bad.csv", text));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    std::string expected;
    for (int line = 2; line <= 21; ++line) {
        expected += (dir / "bad.csv").string() + ":" + std::to_string(line) +
                    ": id \"9\" is not a player\n";
    }
    expected += "bsktball: " + (dir / "bad.csv").string() + ": nothing imported (25 problems)\n";
    EXPECT_EQ(refused.err, expected);
    EXPECT_EQ(test::fileBytes(data()), before);
    EXPECT_EQ(test::fileBytes(backup()), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(ImportCommandTest, FailuresBeforeTheRowsNameTheFile) {
    test::writeDataFile(data(), {});
    // A roster that could be imported, so that below only the lock on the data file can be the
    // cause of the refusal.
    const fs::path roster = csv("roster.csv", "last_name\nA\n");
    const std::vector<std::uint8_t> before = test::fileBytes(data());
    const ImportRun missing = run(ImportKind::Players, dir / "none.csv");
    EXPECT_EQ(missing.err,
              "bsktball: " + (dir / "none.csv").string() + ": No such file or directory\n");
    const ImportRun notText = run(ImportKind::Players, csv("bin.csv", "last_name\n\xFF\n"));
    EXPECT_EQ(notText.err, (dir / "bin.csv").string() + ":2: not UTF-8 text\n");
    {
        DataFile running(dir.path());  // another program holding the file
        running.open();
        // Without this the refusal that follows would not show that the lock caused it.
        ASSERT_EQ(running.status(), file_status::Ok);
        const ImportRun locked = run(ImportKind::Players, roster);
        EXPECT_EQ(locked.err, "bsktball: BSKTBALL.DAT: File Already Open\n");
        EXPECT_EQ(locked.status, 1);
    }
    for (const ImportRun& result : {missing, notText}) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
    }
    // Covers all three failures at once, since the bytes were taken before the first of them.
    EXPECT_EQ(test::fileBytes(data()), before);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(ImportCommandTest, AnEmptyDataFileIsSetUpLikeAMissingOne) {
    std::ofstream(dir / "bsktball.dat", std::ios::binary);  // empty, in another case
    const ImportRun roster = run(ImportKind::Players, csv("roster.csv", "last_name\r\nSmith\r\n"));
    EXPECT_EQ(roster.status, 0) << roster.err;
    EXPECT_EQ(roster.out, "ID 2: Smith\n1 player added\n");
    // The control record and one player: the empty file was given its first record just as a new
    // one would be.
    EXPECT_EQ(test::fileBytes(dir / "bsktball.dat").size(), 2u * kRecordSize);
    // Also shows that no second file was made under the upper-case name, which relies on a file
    // system that tells the two cases apart.
    EXPECT_FALSE(fs::exists(data()));  // the file keeps its name
}

TEST_F(ImportCommandTest, AHeaderWithoutRowsChangesNothing) {
    test::writeDataFile(data(), {{.lastName = "A"}});
    struct stat before {};
    ASSERT_EQ(::stat(data().c_str(), &before), 0);
    const ImportRun result = run(ImportKind::Games, csv("empty.csv", "id,ftm\r\n"));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "no rows; the data file is unchanged\n");
    struct stat after {};
    ASSERT_EQ(::stat(data().c_str(), &after), 0);
    // The same inode means that the file was not even replaced by an identical copy, which a
    // comparison of the bytes would miss.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(ImportCommandTest, DamagedControlRecordIsRefused) {
    // The file holds nothing but a control record made with 0. The CSV file below is well formed,
    // so the refusal comes from the data file alone.
    test::writeRecords(data(), {test::controlRecord(0)});
    test::writeFileBytes(backup(), {1, 2, 3});
    const std::vector<std::uint8_t> before = test::fileBytes(data());
    const ImportRun result = run(ImportKind::Players, csv("r.csv", "last_name\nA\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "bsktball: BSKTBALL.DAT: not a sound data file; bsktball check lists why\n");
    EXPECT_EQ(test::fileBytes(data()), before);
    EXPECT_EQ(test::fileBytes(backup()), (std::vector<std::uint8_t>{1, 2, 3}));
}

// The list of players goes out before the data file changes: a stream that cannot take it
// leaves the file (and the backup) as they were.
TEST_F(ImportCommandTest, AnOutputThatFailsChangesNothing) {
    test::writeDataFile(data(), {});
    const std::vector<std::uint8_t> before = test::fileBytes(data());
    std::ostream broken(nullptr);  // every write sets badbit
    std::ostringstream err;
    // Calls runImport directly, because run() always supplies a working output stream.
    EXPECT_EQ(
        runImport(ImportKind::Players, dir.path(), csv("r.csv", "last_name\nA\n"), broken, err), 1);
    EXPECT_EQ(err.str(), "bsktball: standard output: cannot be written; nothing imported\n");
    EXPECT_EQ(test::fileBytes(data()), before);
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(ImportCommandTest, TheDataFileKeepsItsNameAndMode) {
    const fs::path lower = dir / "bsktball.dat";
    test::writeDataFile(lower, {});
    // Narrows the mode to the owner, so that a rewritten file with the usual wider permissions
    // would be noticed.
    ASSERT_EQ(::chmod(lower.c_str(), 0600), 0);
    const ImportRun result = run(ImportKind::Players, csv("r.csv", "last_name\nA\n"));
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat status {};
    ASSERT_EQ(::stat(lower.c_str(), &status), 0);
    // The mask removes the file type and keeps the permission, set-ID and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Two records prove that the import did write the file, without which the unchanged mode would
    // say nothing.
    EXPECT_EQ(test::readRecords(lower).size(), 2u);
    EXPECT_FALSE(fs::exists(data()));
}

// A roster row and the same player typed on the Add screen give the same record.
TEST(ImportedLikeTyped, ARosterRowIsStoredAsTheAddScreenStoresTheSamePlayer) {
    test::TestEnv typed;
    typed.comm.openOrCreate();
    PlayerScreen form(typed.screen, typed.clock, typed.comm);
    AddScreen add(typed.screen, typed.comm, form);
    // One entry for each of the 18 columns in the CSV header below, in the same order. The blank
    // before Bo is in both inputs, so typing and importing have to treat it alike.
    const std::string keys[] = {"O'Neil", " Bo", "Suns", "12", "5", "7", "3", "8", "1",
                                "1",      "4",   "2",    "3",  "4", "5", "6", "7", "Tall center"};
    for (const std::string& text : keys) {
        typed.display.pushText(text);
        typed.display.pushCode(code::Tab);
    }
    // The whole session is queued before add.run(), which then reads it from the display without
    // waiting for anyone; these last two keys follow the text of the last field.
    typed.display.pushCode(code::Enter);
    typed.display.pushCode(code::Esc);
    add.run();

    test::TempDir dir;
    std::ofstream(dir / "roster.csv")
        << "last_name,first_name,team,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,ast,blk,stl,dreb,"
           "pf,tov,comments\n"
           "O'Neil, Bo,Suns,12,5,7,3,8,1,1,4,2,3,4,5,6,7,Tall center\n";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runImport(ImportKind::Players, dir.path(), dir / "roster.csv", out, err), 0)
        << err.str();
    // Compares the complete files, so the control records must agree as well as the player's
    // record.
    EXPECT_EQ(test::fileBytes(dir / kDataFileName), test::fileBytes(typed.dataPath()));
}

}  // namespace
}  // namespace bsk
