#include "base/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/data/backup_file.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::string content;
    EXPECT_EQ(readWholeFile(path, content), 0) << path;
    return content;
}

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

TEST(WholeFileTest, ReplacesTheFileWithAnotherOfTheGivenMode) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    test::writeFileBytes(target, {1, 2, 3});
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_EQ(writeWholeFile(target, std::string("new\0bytes", 9), 0640, Placement::Replace), 0);
    EXPECT_EQ(contentOf(target), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(target), 0640u);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT"}));
}

// A group of this user other than its own: any one for the superuser, else a supplementary
// one; its own when it has no other.
gid_t anotherGroup() {
    if (::geteuid() == 0) return ::getegid() == 65534 ? 0 : 65534;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups) {
        if (group != ::getegid()) return group;
    }
    return ::getegid();
}

TEST(WholeFileTest, AReplacedFileKeepsItsGroup) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    test::writeFileBytes(target, {1, 2, 3});
    const gid_t group = anotherGroup();
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(writeWholeFile(target, "new", 0660, Placement::Replace), 0);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_uid, ::geteuid());
    EXPECT_EQ(modeOf(target), 0660u);
}

TEST(WholeFileTest, NewPlacementNeverReplaces) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    ASSERT_EQ(writeWholeFile(target, "first", 0644, Placement::New), 0);
    EXPECT_EQ(writeWholeFile(target, "second", 0644, Placement::New), EEXIST);
    EXPECT_EQ(contentOf(target), "first");
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT"}));
}

TEST(WholeFileTest, FailuresLeaveTheTargetAsItWas) {
    test::TempDir dir;
    EXPECT_EQ(writeWholeFile(dir / "missing" / "BSKTBALL.DAT", "x", 0644, Placement::Replace),
              ENOENT);
    // A directory in the target's place cannot be replaced by a file.
    fs::create_directory(dir / "BSKTBALL.DAT");
    EXPECT_EQ(writeWholeFile(dir / "BSKTBALL.DAT", "x", 0644, Placement::Replace), EISDIR);
    EXPECT_TRUE(fs::is_directory(dir / "BSKTBALL.DAT"));
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT"}));
}

TEST(WholeFileTest, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    for (const char* name : {".BSKTBALL.DAT.a1B2c3", ".BSKTBALL.DAT.short", "BSKTBALL.DAT",
                             ".BSKTBALL.BAK.a1B2c3", "notes.txt"}) {
        test::writeFileBytes(dir / name, {1});
    }
    removeLeftovers(target);
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{".BSKTBALL.BAK.a1B2c3", ".BSKTBALL.DAT.short",
                                        "BSKTBALL.DAT", "notes.txt"}));
}

TEST(WholeFileTest, ReadRefusesWhatIsNotARegularFile) {
    test::TempDir dir;
    std::string content;
    EXPECT_EQ(readWholeFile(dir / "none", content), ENOENT);
    EXPECT_EQ(readWholeFile(dir.path(), content), EISDIR);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(dir / "fifo", content), EINVAL);
}

TEST(BackupFileTest, KeepsTheBytesBesideTheDataFileWithItsMode) {
    test::TempDir dir;
    const fs::path data = dir / "bsktball.dat";
    test::writeFileBytes(data, {9, 8, 7});
    ASSERT_EQ(::chmod(data.c_str(), 0600), 0);
    EXPECT_EQ(backupPathFor(data), dir / "BSKTBALL.BAK");
    ASSERT_EQ(backUpDataFile(data), 0);
    EXPECT_EQ(contentOf(dir / "BSKTBALL.BAK"), "\x09\x08\x07");
    EXPECT_EQ(modeOf(dir / "BSKTBALL.BAK"), 0600u);
    ASSERT_EQ(writeBackup(data, "later"), 0);
    EXPECT_EQ(contentOf(dir / "BSKTBALL.BAK"), "later");
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"BSKTBALL.BAK", "bsktball.dat"}));
}

}  // namespace
}  // namespace bsk
