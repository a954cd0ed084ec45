/*
 * Exercises whole-file replacement on real files in a temporary directory: content goes to a
 * temporary file beside the target, is synced and then takes the target's place, with its metadata
 * copied from an open model file. The steps are tested singly through StagedFile, then together
 * through replaceWholeFile, writeNewWholeFile and the backup functions. These calls return 0 or an
 * errno value, which the tests compare directly. Many tests finish by listing the directory, since
 * a temporary file left behind is a failure too. The metadata test needs a file system with ACLs
 * and user extended attributes.
 */
#include "base/whole_file.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/data/backup_file.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;

// EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
// After a failed read the test goes on with whatever content holds.
std::string contentOf(const fs::path& path) {
    std::string content;
    EXPECT_EQ(readWholeFile(path, content), 0) << path;
    return content;
}

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    // Drops the file type and keeps the permission, set-id and sticky bits, so the result compares
    // with a plain octal mode.
    return status.st_mode & 07777;
}

// An open file of the given mode whose metadata a replacement takes.
UniqueFd modelFile(const test::TempDir& dir, mode_t mode) {
    const fs::path path = dir / "model";
    test::writeFileBytes(path, {0});
    // Set by chmod because the mode given when a file is created is cut by the umask. It must let
    // the owner read, or the open below fails for an ordinary user.
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

TEST(WholeFileTest, AStagedFileIsSyncedBesideAndInPlaceOnlyWhenPlaced) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    test::writeFileBytes(target, {'o', 'l', 'd'});
    // 0604 is not what a usual umask leaves, so finding it on the new file shows that it was
    // copied from the model.
    const UniqueFd model = modelFile(dir, 0604);
    {
        StagedFile staged;
        ASSERT_EQ(staged.stage(target, "new", model.get()), 0);
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(contentOf(staged.temporaryPath()), "new");
        EXPECT_EQ(modeOf(staged.temporaryPath()), 0604u);
        StagedFile moved = std::move(staged);  // the file goes with the object
        EXPECT_TRUE(fs::exists(moved.temporaryPath()));
    }
    // Dropped before it was placed: nothing beside, nothing changed.
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT", "model"}));
    EXPECT_EQ(contentOf(target), "old");

    // The same replacement by single steps: create, write, sync, place. A place that comes too
    // early is refused but leaves the object usable, and successive writes append, "ne" and "w"
    // making "new".
    StagedFile staged;
    ASSERT_EQ(staged.create(target, model.get()), 0);
    EXPECT_EQ(staged.place(), EBADF);  // not synced yet
    ASSERT_EQ(staged.write("ne"), 0);
    ASSERT_EQ(staged.write("w"), 0);
    ASSERT_EQ(staged.sync(), 0);
    ASSERT_EQ(staged.place(), 0);
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(modeOf(target), 0604u);
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT", "model"}));
    EXPECT_EQ(removeFileDurably(target), 0);
    EXPECT_EQ(removeFileDurably(target), 0);  // none there is no failure
    EXPECT_FALSE(fs::exists(target));
}

TEST(WholeFileTest, ReplacesTheFileWithAnotherOfTheModelsMode) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    test::writeFileBytes(target, {1, 2, 3});
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const UniqueFd model = modelFile(dir, 0640);
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: 3 + 1 + 5 = 9.
    ASSERT_EQ(replaceWholeFile(target, std::string("new\0bytes", 9), model.get()), 0);
    EXPECT_EQ(contentOf(target), std::string("new\0bytes", 9));
    EXPECT_EQ(modeOf(target), 0640u);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // Both files exist until the replacement, so a different inode shows that a new file took the
    // name and the old one was not rewritten.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT", "model"}));
}

// A group of this user other than its own: any one for the superuser, else a supplementary
// one; its own when it has no other.
gid_t anotherGroup() {
    if (::geteuid() == 0) return ::getegid() == 65534 ? 0 : 65534;
    // A first call with size 0 asks for the number of groups, the second fetches them. An error,
    // -1, counts as no groups.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups) {
        if (group != ::getegid()) return group;
    }
    return ::getegid();
}

TEST(WholeFileTest, AReplacementTakesTheModelsGroup) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    test::writeFileBytes(target, {1, 2, 3});
    const UniqueFd model = modelFile(dir, 0660);
    const gid_t group = anotherGroup();
    // A uid of -1 leaves the owner as it is. An ordinary user may give its own file to a group it
    // belongs to.
    ASSERT_EQ(::fchown(model.get(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(replaceWholeFile(target, "new", model.get()), 0);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(after.st_uid, ::geteuid());
    EXPECT_EQ(modeOf(target), 0660u);
}

// An unreadable ACL comes back as an error text, so the comparison that follows fails and prints
// the reason. The text and the ACL are both allocated by the library and freed with acl_free.
std::string aclText(const fs::path& path) {
    const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return "no ACL: " + std::string(std::strerror(errno));
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

// The extended attributes of the user namespace, "name=value" in the order listed.
std::vector<std::string> userAttributes(const fs::path& path) {
    std::string names(4096, '\0');
    const ssize_t size = ::llistxattr(path.c_str(), names.data(), names.size());
    EXPECT_GE(size, 0) << std::strerror(errno);
    names.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    std::vector<std::string> attributes;
    // The names stand one after another, each ended by a zero byte. For "user.a" and "user.b" the
    // zeros are at 6 and 13, so at runs 0, 7, 14, and 14 is the size, which ends the loop.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        // The list can also hold names such as system.posix_acl_access, whose content aclText
        // covers.
        if (!name.starts_with("user.")) continue;
        std::string value(256, '\0');
        const ssize_t length = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
        attributes.push_back(name + "=" + value);
    }
    return attributes;
}

// The model's owner (another user's where this one may give it), mode, ACL and extended
// attributes; nothing of the file replaced, whether a file or a link to one, which stays as it
// was.
TEST(WholeFileTest, AReplacementTakesAllOfTheModelsMetadataAndNoneOfTheReplacedFiles) {
    // Giving a file away needs privileges. For an ordinary user the fchown below names the present
    // owner and changes nothing.
    const uid_t otherUser = ::geteuid() == 0 ? 65534 : ::geteuid();
    for (const bool replacedIsLink : {false, true}) {
        SCOPED_TRACE(replacedIsLink ? "a link in the target's place" : "a file");
        test::TempDir dir;
        const UniqueFd model = modelFile(dir, 0600);
        const acl_t acl = ::acl_from_text("u::rw-,u:daemon:rw-,g::r--,m::rw-,o::---");
        ASSERT_NE(acl, nullptr);
        ASSERT_EQ(::acl_set_fd(model.get(), acl), 0) << std::strerror(errno);
        ::acl_free(acl);
        ASSERT_EQ(::fsetxattr(model.get(), "user.note", "x", 1, 0), 0) << std::strerror(errno);
        ASSERT_EQ(::fchown(model.get(), otherUser, static_cast<gid_t>(-1)), 0);

        // The file to be replaced has a mode, an attribute and content of its own, so that any of
        // them carried over to the new file would show in the checks below.
        const fs::path planted = dir / "planted";
        test::writeFileBytes(planted, {7});
        ASSERT_EQ(::chmod(planted.c_str(), 0644), 0);
        ASSERT_EQ(::setxattr(planted.c_str(), "user.old", "y", 1, 0), 0);
        const fs::path target = dir / "BSKTBALL.BAK";
        if (replacedIsLink) {
            fs::create_symlink(planted, target);
        } else {
            fs::rename(planted, target);
        }

        ASSERT_EQ(replaceWholeFile(target, "new", model.get()), 0);
        // Checked before the stat below, which follows links and would report on planted if the
        // link were still there.
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(contentOf(target), "new");
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, otherUser);
        EXPECT_EQ(modeOf(target), 0660u);  // the group bits show the ACL's mask
        EXPECT_EQ(aclText(target), "user::rw-,user:daemon:rw-,group::r--,mask::rw-,other::---");
        EXPECT_EQ(userAttributes(target), std::vector<std::string>{"user.note=x"});
        if (replacedIsLink) {
            // Writing through the link would have changed this file. The rename must replace the
            // link itself.
            EXPECT_EQ(contentOf(planted), "\x07");
            EXPECT_EQ(userAttributes(planted), std::vector<std::string>{"user.old=y"});
        }
    }
}

TEST(WholeFileTest, ANewFileNeverReplacesOne) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    ASSERT_EQ(writeNewWholeFile(target, "first", 0640), 0);
    // The refused call must leave the first file's content and mode alone and remove whatever it
    // staged, as the listing shows.
    EXPECT_EQ(writeNewWholeFile(target, "second", 0644), EEXIST);
    EXPECT_EQ(contentOf(target), "first");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT"}));
}

TEST(WholeFileTest, FailuresLeaveTheTargetAsItWas) {
    test::TempDir dir;
    const UniqueFd model = modelFile(dir, 0644);
    // The temporary file belongs in the target's directory, so a missing directory means that
    // nothing can be staged.
    EXPECT_EQ(replaceWholeFile(dir / "missing" / "BSKTBALL.DAT", "x", model.get()), ENOENT);
    // A directory in the target's place cannot be replaced by a file.
    fs::create_directory(dir / "BSKTBALL.DAT");
    // EISDIR is what rename gives for a file moved onto a directory. The listing below shows that
    // no temporary file stays behind after that.
    EXPECT_EQ(replaceWholeFile(dir / "BSKTBALL.DAT", "x", model.get()), EISDIR);
    EXPECT_TRUE(fs::is_directory(dir / "BSKTBALL.DAT"));
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT", "model"}));
}

TEST(WholeFileTest, LeftoversOfAKilledWriterAreRemovedAndNothingElse) {
    test::TempDir dir;
    const fs::path target = dir / "BSKTBALL.DAT";
    // With the journals SQLite keeps beside a temporary copy of a database.
    for (const char* name :
         {".BSKTBALL.DAT.a1B2c3", ".BSKTBALL.DAT.short", "BSKTBALL.DAT", ".BSKTBALL.BAK.a1B2c3",
          "notes.txt", ".BSKTBALL.DAT.d4E5f6-journal", ".BSKTBALL.DAT.d4E5f6-wal",
          ".BSKTBALL.DAT.d4E5f6-shm", ".BSKTBALL.DAT.d4E5f6-other"}) {
        test::writeFileBytes(dir / name, {1});
    }
    // A leftover's name is a dot, the target's name, a dot and six characters, optionally followed
    // by -journal, -wal or -shm. So ".short", with five characters, stays, as do the suffix -other
    // and the temporary file of BSKTBALL.BAK, which belongs to another target.
    removeLeftovers(target);
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{".BSKTBALL.BAK.a1B2c3", ".BSKTBALL.DAT.d4E5f6-other",
                                        ".BSKTBALL.DAT.short", "BSKTBALL.DAT", "notes.txt"}));
}

TEST(WholeFileTest, ReadRefusesWhatIsNotARegularFile) {
    test::TempDir dir;
    std::string content;
    EXPECT_EQ(readWholeFile(dir / "none", content), ENOENT);
    EXPECT_EQ(readWholeFile(dir.path(), content), EISDIR);
    // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait
    // here forever. The read must refuse it without waiting.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(dir / "fifo", content), EINVAL);
}

TEST(BackupFileTest, KeepsTheBytesBesideTheDataFileWithItsMode) {
    test::TempDir dir;
    const fs::path data = dir / "bsktball.dat";
    test::writeFileBytes(data, {9, 8, 7});
    ASSERT_EQ(::chmod(data.c_str(), 0600), 0);
    const UniqueFd dataFd(::open(data.c_str(), O_RDONLY | O_CLOEXEC));
    // The backup's name is in upper case even though the data file's is in lower case here.
    EXPECT_EQ(backupPathFor(data), dir / "BSKTBALL.BAK");
    ASSERT_EQ(backUpDataFile(data, dataFd.get()), 0);
    EXPECT_EQ(contentOf(dir / "BSKTBALL.BAK"), "\x09\x08\x07");
    EXPECT_EQ(modeOf(dir / "BSKTBALL.BAK"), 0600u);
    // backUpDataFile keeps the data file's own bytes, whereas writeBackup keeps the bytes it is
    // given. The second call replaces the first backup, so a single one remains.
    ASSERT_EQ(writeBackup(data, dataFd.get(), "later"), 0);
    EXPECT_EQ(contentOf(dir / "BSKTBALL.BAK"), "later");
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"BSKTBALL.BAK", "bsktball.dat"}));
}

}  // namespace
}  // namespace bsk
