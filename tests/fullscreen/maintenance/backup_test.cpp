// The backup that the first Add or Update of a run keeps.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/backup_file.h"
#include "fullscreen/maintenance/add_screen.h"
#include "fullscreen/maintenance/display_screen.h"
#include "fullscreen/maintenance/update_screen.h"
#include "maintenance_env.h"

namespace bsk::test {
namespace {

// Puts the Add, Update and Display screens on one environment, so that a change on one belongs to
// the same run as a change on another.
struct BackupEnv : StandardFileEnv {
    AddScreen add{screen, comm, form};
    UpdateScreen update{screen, comm, form, idEntry};
    DisplayScreen show{screen, form, idEntry};

    std::filesystem::path backup() const { return dir / kBackupFileName; }
};

TEST(Backup, FirstAddKeepsTheFileAsItWasAndTheSecondLeavesIt) {
    BackupEnv env;
    EXPECT_FALSE(std::filesystem::exists(env.backup()));
    env.type("First");
    env.enter();
    env.function(1);
    env.type("Second");
    env.enter();
    env.esc();
    env.add.run();
    // The control record, the four standard players and the two new ones.
    ASSERT_EQ(readRecords(env.dataPath()).size(), 7u);
    // If the second Add had copied the file again, the backup would already contain First.
    EXPECT_EQ(fileBytes(env.backup()), env.before);

    // Later changes of the same run, on any screen, keep the first backup.
    env.id("    3");
    env.enter();
    env.esc();
    env.update.run();
    EXPECT_EQ(fileBytes(env.backup()), env.before);
}

TEST(Backup, FirstUpdateKeepsTheFileAsItWas) {
    BackupEnv env;
    env.id("    3");
    env.type("Changed");
    env.enter();
    env.esc();
    env.update.run();
    // Shows that the update did change the file, so a backup equal to the old bytes must have been
    // taken before the write.
    ASSERT_NE(env.bytes(), env.before);
    EXPECT_EQ(fileBytes(env.backup()), env.before);
}

TEST(Backup, LookingWithoutChangingKeepsNone) {
    BackupEnv env;
    env.id("    3");
    env.enter();
    env.esc();
    env.show.run();
    env.esc();
    env.add.run();  // left without adding
    // Looking up a player, or opening Add and leaving it, makes no backup. It takes a write.
    EXPECT_FALSE(std::filesystem::exists(env.backup()));
}

TEST(Backup, ABackupThatCannotBeWrittenEndsOnTheFileErrorBeforeAnyChange) {
    BackupEnv env;
    // A directory in the backup's place makes writing the backup file fail.
    std::filesystem::create_directory(env.backup());
    env.type("Lost");
    env.enter();
    try {
        env.add.run();
        FAIL() << "the Add went on without its backup";
    } catch (const FileErrorExit& error) {
        EXPECT_EQ(error.step, "BSKTADD");
        EXPECT_NE(error.status, 0);
    }
    // The backup comes before the write, so its failure leaves the data file byte for byte as it
    // was.
    EXPECT_EQ(env.bytes(), env.before);
}

}  // namespace
}  // namespace bsk::test
