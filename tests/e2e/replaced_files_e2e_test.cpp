// The files that an import or the full-screen program's first change puts in place (the new
// data file and the backup BSKTBALL.BAK), run as root as the built program: they take the data
// file's owner, group, mode, POSIX ACL and extended attributes, never those of a file that
// another user put under the backup's name, and a link there is replaced, not followed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/backup_file.h"
#include "core/data/data_file.h"
#include "fault_tools.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs arguments as the user nobody, with the group nogroup and no other groups.
CommandResult asNobody(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"});
    return runCommand(arguments);
}

CommandResult checked(const std::vector<std::string>& arguments) {
    const CommandResult result = runCommand(arguments);
    EXPECT_EQ(result.status, 0) << arguments.front() << ": " << result.output;
    return result;
}

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// How the change is made: an import of one player, or the full-screen program's first Add.
enum class Change { Import, FirstAdd };

// Two players on file: the change adds the player of ID 4.
void makeChange(Change change, const fs::path& directory) {
    if (change == Change::Import) {
        std::ofstream(directory / "roster.csv") << "last_name\nNew\n";
        const ProgramResult result = runProgram(
            {{"-C", directory.string(), "import", "players", (directory / "roster.csv").string()},
             directory});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "ID 4: New\n1 player added\n");
        return;
    }
    TmuxSession session(directory);
    ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(addPlayer(session, "New", 4)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 3)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), 0) << session.screen();
}

void writeTwoPlayers(const fs::path& file) {
    test::writeDataFile(file, {{.lastName = "One"}, {.lastName = "Two"}});
}

// Root's 0600 data file in a directory that nobody may write (nobody's own, or one open to
// all with the sticky bit), where nobody has put a file of theirs, or a link to one, under the
// backup's name. The new backup is root's and 0600, nobody cannot read it, and nobody's file
// is as it was.
TEST(ReplacedFiles, ABackupNameTakenByAnotherUserNeverGivesThemTheBackup) {
    ASSERT_EQ(::geteuid(), 0u) << "acting as another user needs root";
    const struct {
        const char* name;
        Change change;
        bool directoryOfNobody;  // else open to all, sticky
        bool link;               // else nobody's own file
    } cases[] = {
        {"import, nobody's directory, nobody's file", Change::Import, true, false},
        {"import, nobody's directory, a link to nobody's file", Change::Import, true, true},
        {"import, sticky directory, nobody's file", Change::Import, false, false},
        {"import, sticky directory, a link to nobody's file", Change::Import, false, true},
        {"first Add, nobody's directory, nobody's file", Change::FirstAdd, true, false},
        {"first Add, nobody's directory, a link to nobody's file", Change::FirstAdd, true, true},
        {"first Add, sticky directory, nobody's file", Change::FirstAdd, false, false},
        {"first Add, sticky directory, a link to nobody's file", Change::FirstAdd, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.directoryOfNobody) {
            ASSERT_EQ(::chown(dir.path().c_str(), kNobody, static_cast<gid_t>(-1)), 0);
            ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        } else {
            ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
        }
        const fs::path data = dir / kDataFileName;
        writeTwoPlayers(data);
        ASSERT_EQ(::chown(data.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(data.c_str(), 0600), 0);

        const fs::path theirs = dir / "theirs";
        const fs::path backup = dir / kBackupFileName;
        ASSERT_EQ(asNobody({"touch", theirs.string()}).status, 0);
        ASSERT_EQ(
            asNobody(c.link ? std::vector<std::string>{"ln", "-s", theirs.string(), backup.string()}
                            : std::vector<std::string>{"touch", backup.string()})
                .status,
            0);
        ASSERT_EQ(statusOf(backup).st_uid, kNobody);

        ASSERT_NO_FATAL_FAILURE(makeChange(c.change, dir.path()));

        for (const fs::path& placed : {backup, data}) {
            SCOPED_TRACE(placed.filename().string());
            const struct stat status = statusOf(placed);
            EXPECT_TRUE(S_ISREG(status.st_mode));
            EXPECT_EQ(status.st_uid, 0u);
            EXPECT_EQ(status.st_gid, 0u);
            EXPECT_EQ(status.st_mode & 07777, 0600u);
            EXPECT_NE(asNobody({"cat", placed.string()}).status, 0) << "nobody read it";
        }
        EXPECT_EQ(test::readRecords(backup).size(), 3u);
        EXPECT_EQ(test::readRecords(data).size(), 4u);
        // nobody reads their own file (so a refusal above is the backup's mode's), which
        // nothing wrote.
        const CommandResult own = asNobody({"cat", theirs.string()});
        EXPECT_EQ(own.status, 0) << own.output;
        EXPECT_EQ(own.output, "");
        EXPECT_EQ(statusOf(theirs).st_uid, kNobody);
    }
}

// The ACL and the extended attributes of a file, as the tools list them.
std::string aclOf(const fs::path& path) {
    return checked({"getfacl", "--omit-header", "--absolute-names", path.string()}).output;
}
std::string noteOf(const fs::path& path) {
    return checked(
               {"getfattr", "--only-values", "--absolute-names", "-n", "user.note", path.string()})
        .output;
}

// A data file with an ACL entry for another user, its group narrower than the ACL's mask,
// and an extended attribute: the new data file (the file a link names, when the data file is
// one) and the backup keep all of them, with the data file's mode.
TEST(ReplacedFiles, TheDataFileAndTheBackupKeepTheDataFilesAclAndExtendedAttributes) {
    const struct {
        const char* name;
        Change change;
        bool link;  // the data file is a link to the file that holds the players
    } cases[] = {
        {"import", Change::Import, false},
        {"import into a data file that is a link", Change::Import, true},
        {"first Add", Change::FirstAdd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path data = dir / (c.link ? "season.dat" : kDataFileName);
        writeTwoPlayers(data);
        if (c.link) fs::create_symlink(data, dir / kDataFileName);
        ASSERT_EQ(::chmod(data.c_str(), 0640), 0);
        checked({"setfacl", "-m", "u:daemon:rw,g::r", data.string()});
        checked({"setfattr", "-n", "user.note", "-v", "x", data.string()});
        const std::string acl = aclOf(data);
        ASSERT_NE(acl.find("user:daemon:rw-\ngroup::r--\nmask::rw-\n"), std::string::npos) << acl;
        const mode_t mode = statusOf(data).st_mode & 07777;
        ASSERT_EQ(mode, 0660u);

        ASSERT_NO_FATAL_FAILURE(makeChange(c.change, dir.path()));

        const fs::path backup = dir / kBackupFileName;
        EXPECT_EQ(c.link, fs::is_symlink(dir / kDataFileName));
        for (const fs::path& placed : {backup, data}) {
            SCOPED_TRACE(placed.filename().string());
            EXPECT_EQ(aclOf(placed), acl);
            EXPECT_EQ(noteOf(placed), "x");
            EXPECT_EQ(statusOf(placed).st_mode & 07777, mode);
        }
        EXPECT_EQ(test::readRecords(backup).size(), 3u);
        EXPECT_EQ(test::readRecords(data).size(), 4u);
    }
}

}  // namespace
}  // namespace bsk::e2e
