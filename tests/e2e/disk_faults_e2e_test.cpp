// The built program when the disk fails under it: writes that fail while adding and updating,
// reads that fail while showing a player and while printing each report, a file size limit
// and a full file system that store only part of a record, a read-only data file or
// directory, and report destinations that cannot take the report. Faults are switched on in
// the running program at the moment they are wanted.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_tools.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

// The names must match the failpoints of libfiu's POSIX wrappers. Each call kind has its own name,
// so a test can break writes while reads go on working.
constexpr const char* kPwrite = "posix/io/rw/pwrite";
constexpr const char* kPread = "posix/io/rw/pread";
// A sync failure comes after the write itself has succeeded, so the record's bytes may already be
// in the file when the program sees the error.
constexpr const char* kFdatasync = "posix/io/sync/fdatasync";

// An unsigned copy, so that offsets compare with string sizes without mixing signs. A record is
// 176 bytes: the control record and two players make 528.
constexpr std::size_t kRecord = static_cast<std::size_t>(kRecordSize);

// A count of 2 gives Before1 and Before2. Record 1 is the control record, so BeforeN stands in
// record N + 1, which is also the ID the screens use for it.
std::vector<std::string> beforeNames(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("Before" + std::to_string(i));
    return names;
}

// All fields but the last name are the same for each player, so a test can tell the records apart
// by last name alone.
void writePlayers(const std::filesystem::path& file, const std::vector<std::string>& names) {
    std::vector<test::PlayerData> players;
    for (const std::string& name : names) {
        players.push_back({.lastName = name, .firstName = "Pat", .team = "Hawks", .games = 3});
    }
    test::writeDataFile(file, players);
}

// The player records (2 on) of a file's bytes, up to the end record.
std::string playerBytes(const std::string& bytes, std::int16_t endRecord) {
    // Record n starts at (n - 1) * 176, so end record 4 gives 528 and the result is the 352 bytes
    // of records 2 and 3. A file too short for that gives an empty string, which fails the
    // comparison instead of throwing. The end record must be at least 2, or the unsigned length
    // would wrap.
    const std::size_t end = static_cast<std::size_t>(endRecord - 1) * kRecord;
    return bytes.size() < end ? std::string() : bytes.substr(kRecord, end - kRecord);
}

// Gives each test its own directory. Tests that loop over cases make a further directory for each
// case, so that one case's data file cannot change the record numbers or counts the next one
// expects.
class DiskFaults : public ::testing::Test {
  protected:
    std::filesystem::path data() const { return dir / "BSKTBALL.DAT"; }

    // Expects an end with status 1 and both texts on the last screen. The ASSERT leaves only this
    // helper, not the calling test, so the caller's checks of the data file run even when the
    // program did not stop.
    void expectFileError(const TmuxSession& session, std::string_view message,
                         std::string_view step) const {
        const FileErrorSeen seen = waitForFileError(session, message, step);
        ASSERT_TRUE(seen.status.has_value()) << "still running\n" << session.screen();
        EXPECT_EQ(*seen.status, 1) << session.screen();
        EXPECT_TRUE(seen.message) << message << "\n" << session.screen();
        EXPECT_TRUE(seen.step) << step << "\n" << session.screen();
    }

    test::TempDir dir;
};

// Adding: one player is added, then the write of the next one fails.
TEST_F(DiskFaults, AFailedWriteWhileAddingEndsOnTheFileErrorAndKeepsEveryPlayerBefore) {
    if (!kPreloadFaultsWork) GTEST_SKIP() << kNoPreloadFaults;
    // Pairs each injected errno with the text expected for it. The same errno must give the same
    // text whether the write or the sync reports it.
    const struct {
        const char* failpoint;
        int error;
        const char* message;
    } cases[] = {
        {kPwrite, ENOSPC, "No Room On Volume"},     {kPwrite, EIO, "Illegal I/O Request"},
        {kPwrite, EROFS, "Write Protected Volume"}, {kFdatasync, EIO, "Illegal I/O Request"},
        {kFdatasync, ENOSPC, "No Room On Volume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failpoint) + " " + c.message);
        test::TempDir start;
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        writePlayers(file, beforeNames(2));
        // Taken before the program starts, so the later comparison covers all that the run did to
        // the two old players.
        const std::string original = test::fileText(file);

        // Declared before the session and so destroyed after it: the injector owns the directory
        // of the control path, which the running program uses.
        FaultInjector faults;
        TmuxSession session(start.path(), {}, {}, faults.launcher());
        ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
        session.sendKeys({"F1"});
        // Two players fill records 2 and 3, so this one gets ID 4. It is added before any fault is
        // on, which shows that the program works under the launcher and leaves a new record that
        // the later failure must not harm.
        ASSERT_TRUE(addPlayer(session, "Added3", 4)) << session.screen();
        session.sendKeys({"F1"});
        session.typeText("Faulty");
        ASSERT_TRUE(session.waitForTextAt(3, 11, "Faulty")) << session.screen();
        // The process must still be running here, since the fault is sent to it by its process ID.
        // Switching it on only now lets startup and the first add write normally, so the next
        // Enter is what meets the failure.
        const std::optional<int> pid = session.programPid();
        ASSERT_TRUE(pid.has_value());
        faults.fail(*pid, c.failpoint, c.error);
        session.sendKeys({"Enter"});
        expectFileError(session, c.message, "BSKTADD");

        const std::string after = test::fileText(file);
        // Control record, two old players and Added3 take records 1 to 4, so NextRecord must stay
        // 5. A value of 6 would mean that the failed player was counted.
        EXPECT_EQ(nextRecordOf(after), 5);
        EXPECT_EQ(lastNames(after, 5), (std::vector<std::string>{"Before1", "Before2", "Added3"}));
        // End record 4 limits this to the two old players. Comparing bytes also catches damage to
        // fields that the check of last names does not look at.
        EXPECT_EQ(playerBytes(after, 4), playerBytes(original, 4));
        // The failed record may stand whole after the counted ones (its sync failed), never
        // inside them.
        EXPECT_TRUE(after.size() == 4 * kRecord || after.size() == 5 * kRecord) << after.size();
    }
}

// Part of a record stored: a file size limit, or a file system that fills up, stops the write
// inside the record. The program ends on the error, the counted players stay whole, and the
// next run reads the part as the end of the file and adds the next player over it.
void shortWriteWhileAdding(const std::filesystem::path& start,
                           const std::vector<std::string>& launcher, int playersBefore,
                           const std::function<void()>& makeRoom) {
    const std::filesystem::path file = start / "BSKTBALL.DAT";
    const std::vector<std::string> names = beforeNames(playersBefore);
    writePlayers(file, names);
    // The record number the next player gets: 2 players give 4, and 22 give 24.
    const auto next = static_cast<std::int16_t>(playersBefore + 2);
    {
        // The inner block ends this session before the file is examined and the second run starts
        // on the same directory.
        TmuxSession session(start, {}, {}, launcher);
        ASSERT_TRUE(mainMenuShows(session, playersBefore)) << session.screen();
        session.sendKeys({"F1"});
        session.typeText("Partial");
        ASSERT_TRUE(session.waitForTextAt(3, 11, "Partial")) << session.screen();
        session.sendKeys({"Enter"});
        const FileErrorSeen seen = waitForFileError(session, "No Room On Volume", "BSKTADD");
        ASSERT_TRUE(seen.status.has_value()) << session.screen();
        EXPECT_EQ(*seen.status, 1) << session.screen();
        EXPECT_TRUE(seen.message && seen.step) << session.screen();
    }
    const std::string after = test::fileText(file);
    EXPECT_EQ(nextRecordOf(after), next);
    EXPECT_EQ(lastNames(after, next), names);
    // The size of the control record and the counted players: 3 * 176 = 528 with 2 players, 23 *
    // 176 = 4,048 with 22. A partial record must leave the file longer than this but by less than
    // 176 bytes. The size limit allows up to 628 bytes, the small tmpfs up to 4,096.
    const std::size_t counted = static_cast<std::size_t>(next - 1) * kRecord;
    ASSERT_GT(after.size(), counted) << "no part of the record was stored";
    EXPECT_LT(after.size(), counted + kRecord);

    // Must come before the second run, which needs space for a whole record. That run gets no
    // launcher words, so a limit set through the launcher is gone by itself.
    makeRoom();
    TmuxSession again(start);
    ASSERT_TRUE(mainMenuShows(again, playersBefore)) << again.screen();
    again.sendKeys({"F1"});
    ASSERT_TRUE(addPlayer(again, "Whole", next)) << again.screen();
    again.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(again, playersBefore + 1)) << again.screen();
    // With 2 players the size must now be 528 + 176 = 704. Had the new record been put after a
    // 100-byte part instead of over it, the file would be 804 bytes long.
    const std::string mended = test::fileText(file);
    EXPECT_EQ(mended.size(), counted + kRecord);
    std::vector<std::string> expected = names;
    expected.push_back("Whole");
    // The end record is one higher than before, so the list now takes in the record that was only
    // partly stored in the first run.
    EXPECT_EQ(lastNames(mended, static_cast<std::int16_t>(next + 1)), expected);
}

// The limit belongs to the first run's process alone, so there is no room to make before the
// second and the callback is empty.
TEST_F(DiskFaults, AFileSizeLimitInsideARecordEndsOnNoRoomAndTheNextRunRecovers) {
    // Two players fill 528 bytes; the limit lets 100 bytes of the third one through.
    shortWriteWhileAdding(dir.path(), fileSizeLimit(3 * kRecord + 100), 2, [] {});
}

TEST_F(DiskFaults, AFullFileSystemInsideARecordEndsOnNoRoomAndTheNextRunRecovers) {
    // Two pages of tmpfs: one for the backup that the first Add keeps, and one for the data
    // file, where 23 records (4,048 bytes) and 48 bytes of the 24th fit.
    SmallTmpfs disk(dir / "disk", 8192);
    // Mounting needs rights that the test process may not have, and without the mount nothing
    // would stop the write inside the record.
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    // No launcher is needed, because the disk itself sets the limit. Growing it to 65,536 bytes
    // leaves the partial record in place for the second run to find.
    shortWriteWhileAdding(disk.path(), {}, 22, [&disk] { ASSERT_TRUE(disk.resize(65536)); });
}

// Only pwrite is made to fail here. A failed sync would come after the changed bytes were written,
// and then the file could differ from the original.
TEST_F(DiskFaults, AFailedWriteWhileUpdatingEndsOnTheFileErrorAndLeavesTheFileAsItWas) {
    if (!kPreloadFaultsWork) GTEST_SKIP() << kNoPreloadFaults;
    const struct {
        int error;
        const char* message;
    } cases[] = {
        {ENOSPC, "No Room On Volume"},
        {EIO, "Illegal I/O Request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir start;
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        writePlayers(file, beforeNames(3));
        const std::string original = test::fileText(file);

        FaultInjector faults;
        TmuxSession session(start.path(), {}, {}, faults.launcher());
        ASSERT_TRUE(mainMenuShows(session, 3)) << session.screen();
        session.sendKeys({"F2"});
        ASSERT_TRUE(session.waitForText("Enter the ID of the person to be updated."))
            << session.screen();
        // ID 3 is the second player, as record 1 is the control record.
        session.typeText("3");
        session.sendKeys({"Enter"});
        ASSERT_TRUE(session.waitForTextAt(3, 11, "Before2")) << session.screen();
        // Both names have seven letters, so the new one covers the old one completely.
        session.typeText("Changed");
        ASSERT_TRUE(session.waitForTextAt(3, 11, "Changed")) << session.screen();
        // Switched on once the player is on the form, so the failure falls on saving the change
        // and the step shown is that of the update.
        faults.fail(*session.programPid(), kPwrite, c.error);
        session.sendKeys({"Enter"});
        expectFileError(session, c.message, "BSKTUPD1");
        EXPECT_EQ(test::fileText(file), original);
    }
}

// Updating and displaying start from different menu keys, but a failed read of the player must
// name the same step, BSKTMAPR, in both.
TEST_F(DiskFaults, AFailedReadOfAPlayerEndsOnTheFileErrorInMaprecord) {
    if (!kPreloadFaultsWork) GTEST_SKIP() << kNoPreloadFaults;
    const struct {
        const char* key;
        const char* verb;
    } cases[] = {{"F2", "updated"}, {"F3", "displayed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        test::TempDir start;
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        writePlayers(file, beforeNames(3));
        const std::string original = test::fileText(file);

        FaultInjector faults;
        TmuxSession session(start.path(), {}, {}, faults.launcher());
        ASSERT_TRUE(mainMenuShows(session, 3)) << session.screen();
        session.sendKeys({c.key});
        ASSERT_TRUE(session.waitForText(std::string("Enter the ID of the person to be ") + c.verb))
            << session.screen();
        // Record 4 holds the last of the three players. The ID is valid, so the error can only
        // come from the read and not from a number out of range.
        session.typeText("4");
        faults.fail(*session.programPid(), kPread, EIO);
        session.sendKeys({"Enter"});
        expectFileError(session, "Illegal I/O Request", "BSKTMAPR");
        EXPECT_EQ(test::fileText(file), original);
    }
}

// The four reports share the selection screen, so the step name on the error screen is what shows
// which report was reading.
TEST_F(DiskFaults, AFailedReadDuringEachReportEndsOnTheFileErrorOfThatReport) {
    if (!kPreloadFaultsWork) GTEST_SKIP() << kNoPreloadFaults;
    const struct {
        const char* key;
        const char* step;
    } cases[] = {
        {"F1", "BsktREP1"},
        {"F2", "BsktREP2"},
        {"F3", "BsktREP3"},
        {"F4", "BsktREP4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        test::TempDir start;
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        writePlayers(file, beforeNames(3));
        const std::string original = test::fileText(file);

        FaultInjector faults;
        TmuxSession session(start.path(), {}, {}, faults.launcher());
        ASSERT_TRUE(mainMenuShows(session, 3)) << session.screen();
        session.sendKeys({"F4"});
        ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
        session.sendKeys({c.key});
        ASSERT_TRUE(session.waitForText("Team Selection Screen")) << session.screen();
        // Tab leaves the team field as it stands and moves to the destination, whose text is then
        // expected at row 12, column 47.
        session.sendKeys({"Tab"});
        session.typeText("report.txt");
        ASSERT_TRUE(session.waitForTextAt(12, 47, "report.txt")) << session.screen();
        // The last moment before the report starts: the menus have already been shown with working
        // reads. Only pread fails, so the destination file is not the cause of the error.
        faults.fail(*session.programPid(), kPread, EIO);
        session.sendKeys({"Enter"});
        expectFileError(session, "Illegal I/O Request", c.step);
        EXPECT_EQ(test::fileText(file), original);
    }
}

// Uses mounts or file attributes instead of the preload, so it also runs in AddressSanitizer
// builds.
TEST_F(DiskFaults, AReadOnlyDataFileOrDirectoryEndsOnWriteProtectedBeforeTheMenu) {
    const struct {
        const char* name;
        bool withFile;
    } cases[] = {{"read-only data file", true}, {"read-only directory, no data file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir start;
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        if (c.withFile) writePlayers(file, beforeNames(2));
        const std::string original = test::fileText(file);
        // The data file has to be written before this line. The order of declaration also matters:
        // the session ends first, then the directory becomes writable again, and only then is the
        // temporary directory destroyed.
        ReadOnlyPlace readOnly(start.path());
        if (!readOnly.done()) {
            GTEST_SKIP() << "cannot make a directory read-only for root here: " << readOnly.why();
        }
        TmuxSession session(start.path());
        expectFileError(session, "Write Protected Volume", "GETMAX");
        // The program has already ended and its last screen stays, so one look without waiting is
        // enough.
        EXPECT_FALSE(session.waitForText("MENU Screen", 0ms)) << session.screen();
        // In the case without a data file, the failed start must not have left a new one behind.
        EXPECT_EQ(std::filesystem::exists(file), c.withFile);
        if (c.withFile) {
            EXPECT_EQ(test::fileText(file), original);
        }
    }
}

// A destination that cannot take the report: the reports menu says so and the program goes on.
TEST_F(DiskFaults, AReportDestinationThatFillsUpGivesTheMenuMessageAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        std::string destination;
        std::vector<std::string> launcher;
        int players;
        bool onTmpfs;
    };
    std::vector<Case> cases = {
        {"/dev/full", "/dev/full", {}, 2, false},
        // The limit is below the data file's size: only writes past it fail.
        {"file size limit", "report.txt", fileSizeLimit(200), 2, false},
    };
    // The data file lies in this directory and only the report goes to the tmpfs mounted on "t"
    // below it, so a full disk affects the report alone. The mount is declared later and is
    // therefore removed first.
    test::TempDir tmpfsStart;
    SmallTmpfs disk(tmpfsStart / "t", 4096);
    // A refused mount fails the test but does not end it, so the other two cases still run.
    if (disk.mounted()) {
        // 80 players make a report of more than one page of tmpfs.
        cases.push_back({"full tmpfs", "t/report.txt", {}, 80, true});
    } else {
        ADD_FAILURE() << "the full tmpfs case did not run: " << disk.why();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir ownStart;
        // The relative destination "t/report.txt" reaches the tmpfs only when the program starts
        // in the directory that holds the mount.
        const std::filesystem::path start = c.onTmpfs ? tmpfsStart.path() : ownStart.path();
        const std::filesystem::path file = start / "BSKTBALL.DAT";
        writePlayers(file, beforeNames(c.players));
        const std::string original = test::fileText(file);

        TmuxSession session(start, {}, {}, c.launcher);
        ASSERT_TRUE(mainMenuShows(session, c.players)) << session.screen();
        session.sendKeys({"F4"});
        ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitForText("Team Selection Screen")) << session.screen();
        session.sendKeys({"Tab"});
        session.typeText(c.destination);
        ASSERT_TRUE(session.waitForTextAt(12, 47, c.destination)) << session.screen();
        session.sendKeys({"Enter"});
        // Title and message are checked on the same screen, because the title alone also matches
        // the menu as it was before the report was asked for.
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return textFrom(rowOf(rows, 2), 34, 12) == "REPORTS Menu" &&
                   textFrom(rowOf(rows, 22), 1, 31) == "Cannot write report destination";
        })) << session.screen();
        EXPECT_NE(rowOf(session.lines(), 22).find(c.destination), std::string::npos)
            << session.screen();
        // The program goes on: another report key is answered, and ESC twice ends normally.
        session.sendKeys({"F5"});
        ASSERT_TRUE(session.waitForTextAt(22, 1, "Invalid key.  Please try again."))
            << session.screen();
        // The first ESC returns to the main menu, where the unchanged count shows that the data is
        // still readable. The second ends the program with status 0, unlike the status 1 of a file
        // error.
        session.sendKeys({"Escape"});
        ASSERT_TRUE(mainMenuShows(session, c.players)) << session.screen();
        session.sendKeys({"Escape"});
        const std::optional<int> status = session.waitForExit();
        ASSERT_TRUE(status.has_value()) << session.screen();
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(test::fileText(file), original);
    }
}

}  // namespace
}  // namespace bsk::e2e
