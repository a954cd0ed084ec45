/*
 * Exercises DataFile on real files in a temporary directory, along with the player walk, the
 * in-memory RecordImage and the control record rules. Two styles of use are covered: open, seek,
 * read and write leave a status in the handle, and a nonzero one makes later seeks, reads and
 * writes do nothing until it is cleared; the checked steps clear it first and throw DataFileError
 * on failure. Records are numbered from 1, with the control record first and players from record
 * 2. Many tests compare file bytes or lengths afterwards to show what a failed step left behind.
 */
#include "core/data/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/player_walk.h"
#include "core/data/record_image.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;
using test::PlayerData;

// GoogleTest builds a new fixture for each test, so each starts with its own directory and a
// zeroed buffer, and no file or lock carries over.
class DataFileTest : public ::testing::Test {
  protected:
    fs::path dataPath() const { return dir / kDataFileName; }
    // A data file with the control record and the named players.
    void writePlayers(std::initializer_list<const char*> lastNames) {
        // Players go into records 2, 3 and so on in the order given, and NextRecord follows the
        // last one: ALPHA and BRAVO take records 2 and 3, and NextRecord is 4.
        std::vector<PlayerData> players;
        for (const char* name : lastNames) players.push_back(PlayerData{.lastName = name});
        test::writeDataFile(dataPath(), players);
    }
    // Looks at the buffer, not the file, so after a read that did nothing it still gives the name
    // from before. For the control record it gives CONTROL RECORD, as the name lies in the same
    // place.
    std::string lastName() const { return std::string(recordText(buffer, TextField::LastName)); }

    test::TempDir dir;
    RecordBuffer buffer{};  // what the record operations read into and write from
};

// What a checked step throws, or nullopt when it succeeds.
template <typename Step>
std::optional<DataFileError> failureOf(Step step) {
    // Only DataFileError is caught; another exception escapes and fails the test.
    try {
        step();
    } catch (const DataFileError& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST_F(DataFileTest, CheckedStepsDoTheWholeStepAndThrowTheStatusWithTheStepName) {
    writePlayers({"ALPHA", "BRAVO"});
    DataFile file(dir.path());
    file.open();
    file.setStatus(file_status::NoRoom);  // a status left from before is cleared by each step
    const std::optional<RecordBuffer> bravo = file.readRecord(3, "READ");
    ASSERT_TRUE(bravo);
    EXPECT_EQ(recordText(*bravo, TextField::LastName), "BRAVO");
    EXPECT_FALSE(file.readRecord(4, "READ"));  // the end of the file
    EXPECT_EQ(file.status(), file_status::Ok);
    EXPECT_EQ(file.readNextRecord("NEXT"), 4);
    // The returned control record already holds the advanced number, 5, and the next line shows
    // that it was stored in the file as well.
    EXPECT_EQ(file.advanceNextRecord("BUMP").NextRecord(), 5);
    EXPECT_EQ(file.readNextRecord("NEXT"), 5);

    PlayerRecord(buffer).setText(TextField::LastName, "CHARLIE");
    // Record 4 is the first place past the end, so this write lengthens the file by one record.
    file.writeRecord(4, buffer, "WRITE");
    EXPECT_EQ(file.readStoredRecord(4, "STORED"), buffer);

    // NextRecord is 5, but no record 5 has been written. readStoredRecord treats that as an error,
    // where readRecord gives an empty optional.
    const std::optional<DataFileError> pastTheEnd =
        failureOf([&] { file.readStoredRecord(5, "BSKTMAPR"); });
    ASSERT_TRUE(pastTheEnd);
    EXPECT_EQ(pastTheEnd->status, file_status::IllegalBlock);
    EXPECT_EQ(pastTheEnd->step, "BSKTMAPR");
    EXPECT_EQ(file.status(), file_status::IllegalBlock);

    file.close();
    struct Case {
        const char* step;
        std::function<void()> run;
    };
    // Each step gets a different name, so the failure can be matched to the call that threw it.
    const Case cases[] = {
        {"R", [&] { file.readRecord(2, "R"); }},
        {"S", [&] { file.readStoredRecord(2, "S"); }},
        {"W", [&] { file.writeRecord(2, buffer, "W"); }},
        {"N", [&] { file.readNextRecord("N"); }},
        {"A", [&] { file.advanceNextRecord("A"); }},
    };
    for (const Case& c : cases) {
        const std::optional<DataFileError> failure = failureOf(c.run);
        ASSERT_TRUE(failure) << c.step;
        EXPECT_EQ(failure->status, file_status::NotOpen) << c.step;
        EXPECT_EQ(failure->step, c.step);
    }
}

TEST_F(DataFileTest, ADamagedControlRecordFailsTheNextRecordSteps) {
    // NextRecord must be at least 2, since record 1 is the control record itself; these values are
    // just below the range, zero and negative.
    for (const std::int16_t next : {std::int16_t{1}, std::int16_t{0}, std::int16_t{-5}}) {
        test::writeRecords(dataPath(), {test::controlRecord(next)});
        DataFile file(dir.path());
        file.open();
        // The bytes are kept to show that advanceNextRecord refuses the bad number before it
        // writes, rather than storing 2 in place of 1.
        const auto before = test::fileBytes(dataPath());
        // The unary plus turns each lambda into a plain function pointer. Without it the two would
        // have different types and could not share one braced list.
        for (auto step : {+[](DataFile& f) { f.readNextRecord("GETMAX"); },
                          +[](DataFile& f) { f.advanceNextRecord("BUMPMAX"); }}) {
            const std::optional<DataFileError> failure = failureOf([&] { step(file); });
            ASSERT_TRUE(failure) << next;
            EXPECT_EQ(failure->status, file_status::IllegalBlock) << next;
        }
        EXPECT_EQ(test::fileBytes(dataPath()), before) << next;
    }
}

TEST_F(DataFileTest, MissingFileGivesNotFoundThenNotOpen) {
    DataFile file(dir.path());
    file.open();
    EXPECT_EQ(file.status(), file_status::NotFound);
    EXPECT_FALSE(file.isOpen());
    // The status must be cleared first, or seek would do nothing and NotFound would remain. Record
    // 1 is a valid number, so NotOpen comes from the handle having no file.
    file.setStatus(0);
    file.seek(1);
    EXPECT_EQ(file.status(), file_status::NotOpen);
}

TEST_F(DataFileTest, OperationsOnAHandleNeverOpenedGiveNotOpen) {
    DataFile file(dir.path());
    const std::function<void()> operations[] = {[&] { file.read(buffer); },
                                                [&] { file.write(buffer); }};
    for (const auto& operation : operations) {
        // Cleared on each pass so that the second operation has to set NotOpen itself.
        file.setStatus(0);
        operation();
        EXPECT_EQ(file.status(), file_status::NotOpen);
    }
}

TEST_F(DataFileTest, ANonzeroStatusMakesLaterOperationsDoNothing) {
    writePlayers({"ALPHA", "BRAVO"});
    const auto before = test::fileBytes(dataPath());
    DataFile file(dir.path());
    file.open();
    ASSERT_EQ(file.status(), 0);

    // Record numbers start at 1, so 0 is refused by seek itself, before any read.
    file.seek(0);
    EXPECT_EQ(file.status(), file_status::IllegalBlock);
    file.seek(2);  // ignored: the position stays 1
    file.read(buffer);
    file.write(buffer);
    EXPECT_EQ(file.status(), file_status::IllegalBlock);
    // The buffer is still zeroed, which shows that the read was skipped and not merely reported as
    // failed.
    EXPECT_EQ(lastName(), "");
    EXPECT_EQ(test::fileBytes(dataPath()), before);

    file.setStatus(0);
    file.seek(-5);
    EXPECT_EQ(file.status(), file_status::IllegalBlock);
    file.setStatus(0);
    file.read(buffer);  // still at record 1
    EXPECT_EQ(lastName(), "CONTROL RECORD");
}

TEST_F(DataFileTest, EndOfFileOnlyAfterAReadPastTheLastRecord) {
    writePlayers({"ALPHA", "BRAVO"});
    DataFile file(dir.path());
    file.open();
    file.seek(3);
    file.read(buffer);
    EXPECT_EQ(lastName(), "BRAVO");
    EXPECT_FALSE(file.endOfFile());

    const RecordBuffer lastRecord = buffer;
    // Reading past the end is not an error: the end-of-file flag is set, the status stays 0 and
    // the buffer keeps the last record read.
    file.read(buffer);
    EXPECT_TRUE(file.endOfFile());
    EXPECT_EQ(file.status(), 0);
    EXPECT_EQ(buffer, lastRecord);

    // Any successful seek here takes the end-of-file flag back, even though the file has not
    // changed.
    file.seek(2);
    EXPECT_FALSE(file.endOfFile());
    file.read(buffer);
    EXPECT_EQ(lastName(), "ALPHA");

    // A position far past the end is accepted; only the read that follows finds nothing there.
    file.seek(30000);
    file.read(buffer);
    EXPECT_TRUE(file.endOfFile());
    EXPECT_EQ(lastName(), "ALPHA");
}

TEST_F(DataFileTest, NameIsFoundInAnyCaseAndTheExactNameWins) {
    writePlayers({"LOWER"});
    // Leaves only the lower-case name in the directory, so open has to find it by ignoring case,
    // and path() must give the name as it stands on disk.
    fs::rename(dataPath(), dir / "bsktball.dat");
    {
        DataFile file(dir.path());
        file.open();
        ASSERT_EQ(file.status(), 0);
        EXPECT_EQ(file.path().filename(), "bsktball.dat");
        file.seek(2);
        file.read(buffer);
        EXPECT_EQ(lastName(), "LOWER");
    }
    // Now both spellings exist on a file system that tells case apart, and the exact one must be
    // chosen: EXACT is read, not LOWER.
    writePlayers({"EXACT"});
    DataFile file(dir.path());
    file.open();
    file.seek(2);
    file.read(buffer);
    EXPECT_EQ(lastName(), "EXACT");
}

TEST_F(DataFileTest, ASecondHandleIsLockedOutUntilTheFirstCloses) {
    writePlayers({});
    DataFile first(dir.path());
    first.open();
    ASSERT_EQ(first.status(), 0);

    DataFile second(dir.path());
    second.open();
    EXPECT_EQ(second.status(), file_status::AlreadyOpen);
    EXPECT_FALSE(second.isOpen());
    // The handle remembers why its open failed: with the status cleared, a seek gives AlreadyOpen
    // again and not the general NotOpen.
    second.setStatus(0);
    second.seek(1);
    EXPECT_EQ(second.status(), file_status::AlreadyOpen);

    first.reset();  // keeps the lock
    second.open();
    EXPECT_EQ(second.status(), file_status::AlreadyOpen);

    first.close();
    // No setStatus is needed before this: open does its work even when the status is nonzero, and
    // success sets it to 0.
    second.open();
    EXPECT_EQ(second.status(), 0);
    EXPECT_TRUE(second.isOpen());
}

TEST_F(DataFileTest, ReadersShareTheFileAndExcludeAWriter) {
    writePlayers({"SMITH"});
    DataFile reader(dir.path());
    DataFile otherReader(dir.path());
    DataFile writer(dir.path());
    // Shared locks can be held side by side, while the default access of open needs the file to
    // itself. The writer is therefore shut out until both readers have closed.
    reader.open(DataFile::Access::ReadShared);
    otherReader.open(DataFile::Access::ReadShared);
    EXPECT_EQ(reader.status(), 0);
    EXPECT_EQ(otherReader.status(), 0);
    EXPECT_EQ(reader.byteSize(), 2 * kRecordSize);
    writer.open();
    EXPECT_EQ(writer.status(), file_status::AlreadyOpen);

    otherReader.seek(2);
    otherReader.read(buffer);
    EXPECT_EQ(lastName(), "SMITH");
    otherReader.write(buffer);  // opened for reading only
    // Only a nonzero status is required here; which one is left open.
    EXPECT_NE(otherReader.status(), 0);

    reader.close();
    otherReader.close();
    writer.open();
    ASSERT_EQ(writer.status(), 0);
    // The exclusion works both ways: while the writer holds the file, a reader cannot join.
    reader.open(DataFile::Access::ReadShared);
    EXPECT_EQ(reader.status(), file_status::AlreadyOpen);
}

TEST_F(DataFileTest, ADirectoryOfThatNameIsNotOpen) {
    fs::create_directory(dataPath());
    DataFile file(dir.path());
    file.open();
    EXPECT_EQ(file.status(), file_status::NotOpen);
    file.setStatus(0);
    file.seek(1);
    EXPECT_EQ(file.status(), file_status::NotOpen);
}

TEST_F(DataFileTest, ReadOnlyFileAndDirectoryAreWriteProtected) {
    // Root passes the permission checks, so the opens below would succeed and prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    writePlayers({});
    fs::permissions(dataPath(), fs::perms::owner_read);
    DataFile file(dir.path());
    file.open();
    EXPECT_EQ(file.status(), file_status::WriteProtected);

    // The file has to go while the directory can still be written, since removing an entry needs
    // write permission on the directory.
    fs::remove(dataPath());
    // With read and execute only, names can be looked up but none added, so it is create that
    // fails and not the search for the name.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    file.create(ControlRecord{buffer});
    EXPECT_EQ(file.status(), file_status::WriteProtected);
    file.setStatus(0);
    // As with a failed open, the reason for the failed create stays with the handle and comes back
    // on the next operation.
    file.seek(1);
    EXPECT_EQ(file.status(), file_status::WriteProtected);
}

TEST_F(DataFileTest, CreateMakesAWholeLockedFileOfTheBuffer) {
    DataFile file(dir.path());
    PlayerRecord(buffer).setText(TextField::LastName, "FIRST");
    // A copy is kept because the read at the end of the test overwrites buffer.
    const RecordBuffer written = buffer;
    file.create(ControlRecord{buffer});
    ASSERT_EQ(file.status(), 0);
    EXPECT_EQ(test::fileBytes(dataPath()),
              std::vector<std::uint8_t>(written.begin(), written.end()));
    EXPECT_EQ(fs::status(dataPath()).permissions() & fs::perms::owner_write,
              fs::perms::owner_write);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    // create leaves the file open and locked, so there is no moment at which another handle could
    // take it.
    DataFile other(dir.path());
    other.open();
    EXPECT_EQ(other.status(), file_status::AlreadyOpen);
    // The next write goes to record 1 again: the position is at the start.
    file.read(buffer);
    EXPECT_EQ(lastName(), "FIRST");
}

TEST_F(DataFileTest, CreateBesideAFileOfTheNameChangesNothing) {
    writePlayers({"ALPHA"});
    const auto before = test::fileBytes(dataPath());
    DataFile file(dir.path());
    // create never replaces a file of that name. The single directory entry counted below shows
    // that nothing temporary stays behind after the refusal either.
    file.create(ControlRecord{buffer});
    EXPECT_EQ(file.status(), 11);  // Duplicate Directory Entry
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(test::fileBytes(dataPath()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Before a write sequence the open file must still be the one found by name.
TEST_F(DataFileTest, AWriteSequenceOnAReplacedOrDeletedFileFailsBeforeWriting) {
    // Captureless lambdas convert to the plain function pointer, so each case can carry its own
    // way of changing the file.
    const struct {
        const char* name;
        void (*change)(const fs::path& data);
    } cases[] = {
        {"replaced",
         [](const fs::path& data) {
             // The copy has the same name and the same bytes as the file it replaces. Only the
             // identity of the file differs, so comparing names or contents would not notice.
             fs::copy_file(data, data.string() + ".copy");
             fs::rename(data.string() + ".copy", data);
         }},
        {"renamed", [](const fs::path& data) { fs::rename(data, data.string() + ".old"); }},
        {"deleted", [](const fs::path& data) { fs::remove(data); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is shared by all cases, so whatever the previous one left must go before a
        // new file is written.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        writePlayers({"ALPHA"});
        DataFile file(dir.path());
        file.open();
        file.beginWriteSequence("STEP");  // unchanged so far
        EXPECT_EQ(file.status(), 0);
        c.change(dataPath());
        try {
            file.beginWriteSequence("STEP");
            ADD_FAILURE() << "no failure";
        } catch (const DataFileError& failure) {
            EXPECT_EQ(failure.status, file_status::FileLost);
            EXPECT_EQ(failure.step, "STEP");
        }
        file.close();
        // After "replaced" the file is under its own name, after "renamed" under .old, and after
        // "deleted" under neither, hence the test for existence. Two records in length means the
        // failed sequence added nothing.
        for (const fs::path& path : {dataPath(), fs::path(dataPath().string() + ".old")}) {
            if (fs::exists(path)) {
                EXPECT_EQ(fs::file_size(path), 2u * kRecordSize) << path;
            }
        }
    }
}

TEST_F(DataFileTest, TakeBackSequenceCutsOffWhatTheSequenceAdded) {
    writePlayers({"ALPHA"});
    DataFile file(dir.path());
    file.open();
    // The length at this point, two records, is what takeBackSequence returns to later.
    file.beginWriteSequence("BSKTADD");
    file.seek(3);
    PlayerRecord(buffer).setText(TextField::LastName, "ORPHAN");
    file.write(buffer);
    ASSERT_EQ(fs::file_size(dataPath()), 3u * kRecordSize);
    file.setStatus(file_status::IllegalRequest);  // a later step failed
    // Must work with a nonzero status, unlike a seek or write, because it is called after a
    // failure. It also leaves that status in place, so the caller still sees what went wrong.
    file.takeBackSequence();
    EXPECT_EQ(file.status(), file_status::IllegalRequest);
    EXPECT_EQ(fs::file_size(dataPath()), 2u * kRecordSize);

    // An update within the file leaves the length as it is.
    file.setStatus(0);
    file.beginWriteSequence("BSKTUPD1");
    file.seek(2);
    file.write(buffer);
    file.takeBackSequence();
    EXPECT_EQ(fs::file_size(dataPath()), 2u * kRecordSize);
}

TEST_F(DataFileTest, WriteStoresTheBufferAtThePositionAndMovesOn) {
    writePlayers({"ALPHA"});
    DataFile file(dir.path());
    file.open();
    // The file holds records 1 and 2, so position 3 is directly behind the last. The first write
    // fills record 3 and moves on, and the second lands in record 4 without another seek.
    file.seek(3);
    PlayerRecord(buffer).setText(TextField::LastName, "CHARLIE");
    file.write(buffer);
    PlayerRecord(buffer).setText(TextField::LastName, "DELTA");
    file.write(buffer);
    ASSERT_EQ(file.status(), 0);
    const auto records = test::readRecords(dataPath());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(recordText(records[2], TextField::LastName), "CHARLIE");
    EXPECT_EQ(recordText(records[3], TextField::LastName), "DELTA");
}

TEST_F(DataFileTest, APartialLastRecordReadsAsEndOfFileAndIsOverwritten) {
    writePlayers({"ALPHA"});
    auto bytes = test::fileBytes(dataPath());
    // 352 bytes become 452, leaving 100 bytes of a third record.
    bytes.insert(bytes.end(), 100, 0x41);
    test::writeFileBytes(dataPath(), bytes);

    DataFile file(dir.path());
    file.open();
    file.seek(2);
    file.read(buffer);
    // The 100 bytes at record 3 are too few for a record, so the read reports the end of the file
    // and leaves ALPHA in the buffer, not a mixture of the two.
    file.read(buffer);
    EXPECT_TRUE(file.endOfFile());
    EXPECT_EQ(file.status(), 0);
    EXPECT_EQ(lastName(), "ALPHA");

    file.seek(3);
    PlayerRecord(buffer).setText(TextField::LastName, "BRAVO");
    // The write covers the 100 leftover bytes and completes the record, giving 3 * 176 = 528
    // bytes; appending at the end would have given 628.
    file.write(buffer);
    EXPECT_EQ(file.status(), 0);
    EXPECT_EQ(fs::file_size(dataPath()), 3u * kRecordSize);
    EXPECT_EQ(recordText(test::readRecords(dataPath())[2], TextField::LastName), "BRAVO");
}

TEST_F(DataFileTest, AWriteCutShortLeavesNoRoomAndAPartialRecord) {
    writePlayers({"ALPHA"});
    DataFile file(dir.path());
    file.open();

    // A file size limit half-way into record 3 stops the write part-way, as a full disk does.
    const std::uintmax_t limit = 2 * kRecordSize + 100;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. With it ignored, the
    // write fails with an error that DataFile can turn into a status.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again without privileges.
    small.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    file.seek(3);
    file.write(buffer);
    // Taken before the limit is lifted and checked afterwards: the limit holds for the whole
    // process, including files the test run itself writes to.
    const std::int16_t status = file.status();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(status, file_status::NoRoom);
    // 2 * 176 + 100 = 452 bytes: the part that fitted stays on disk, and the read below treats it
    // as the end of the file.
    EXPECT_EQ(fs::file_size(dataPath()), limit);
    file.setStatus(0);
    file.seek(3);
    file.read(buffer);
    EXPECT_TRUE(file.endOfFile());
    EXPECT_EQ(file.status(), 0);
}

TEST_F(DataFileTest, SequentialReadingGivesTheSameRecordsAsSingleReads) {
    // More than one block of records, then a partial record.
    std::vector<RecordBuffer> records{test::controlRecord(2500)};
    // Players take records 2 to 2499, which agrees with NextRecord 2500. Record n is at index n -
    // 1 of the vector, and the running number in name and games makes each one different, so a
    // skipped or repeated record shows up.
    for (int i = 2; i < 2500; ++i) {
        records.push_back(test::playerRecord(PlayerData{.lastName = "P" + std::to_string(i),
                                                        .games = static_cast<std::int16_t>(i)}));
    }
    test::writeRecords(dataPath(), records);
    auto bytes = test::fileBytes(dataPath());
    bytes.insert(bytes.end(), 50, 0x7F);
    test::writeFileBytes(dataPath(), bytes);

    DataFile file(dir.path());
    file.open();
    file.setSequentialReading(true);
    file.seek(2);
    // Index 1 belongs to record 2, where the seek has just put the position.
    std::size_t index = 1;
    for (;; ++index) {
        file.read(buffer);
        if (file.endOfFile()) break;
        // Stops the test before it reads past the vector, should the end of the file not be
        // reported in time.
        ASSERT_LT(index, records.size());
        ASSERT_EQ(buffer, records[index]) << "record " << index + 1;
    }
    // The loop leaves index at 2499, the number of whole records; the 50 bytes behind them are not
    // counted as one.
    EXPECT_EQ(index, records.size());
    EXPECT_EQ(file.status(), 0);
    EXPECT_EQ(buffer, records.back());

    // Jumping back and a write in between are seen by the reads that follow.
    file.seek(1200);
    file.read(buffer);
    EXPECT_EQ(buffer, records[1199]);
    PlayerRecord(buffer).setText(TextField::LastName, "CHANGED");
    file.seek(1201);
    // Replaces record 1201 after its neighbour was read. Data read ahead before the write would
    // still hold the old record, and the second read below would then return it.
    file.write(buffer);
    file.seek(1200);
    file.read(buffer);
    EXPECT_EQ(buffer, records[1199]);
    file.read(buffer);
    EXPECT_EQ(recordText(buffer, TextField::LastName), "CHANGED");
}

TEST_F(DataFileTest, ResetGoesBackToTheFirstRecord) {
    writePlayers({"ALPHA"});
    DataFile file(dir.path());
    file.open();
    file.seek(3);
    file.read(buffer);
    ASSERT_TRUE(file.endOfFile());
    // Sets up the last of three things reset has to undo: the position past the end, the
    // end-of-file flag and the nonzero status.
    file.setStatus(file_status::NoRoom);
    file.reset();
    EXPECT_FALSE(file.endOfFile());
    EXPECT_EQ(file.status(), 0);
    file.read(buffer);
    EXPECT_EQ(lastName(), "CONTROL RECORD");
}

TEST_F(DataFileTest, SameFileByAnyName) {
    writePlayers({});
    fs::create_hard_link(dataPath(), dir / "hard.lnk");
    fs::create_symlink(dataPath(), dir / "soft.lnk");
    // Made the same way as the data file, also without players, so equal content must not be
    // enough to count as the same file.
    test::writeDataFile(dir / "OTHER.DAT", {});
    DataFile file(dir.path());
    EXPECT_FALSE(file.isSameFile(dataPath()));  // not open yet
    file.open();
    struct Case {
        fs::path path;
        bool same;
    };
    // Both links lead to the open file itself. A path that does not exist gives false and not an
    // exception, and so does a directory.
    const Case cases[] = {
        {dataPath(), true},         {dir / "hard.lnk", true}, {dir / "soft.lnk", true},
        {dir / "OTHER.DAT", false}, {dir / "missing", false}, {dir.path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(file.isSameFile(c.path), c.same) << c.path;
    file.close();
    EXPECT_FALSE(file.isSameFile(dataPath()));
}

TEST(StatusForErrno, MapsOperatingSystemErrors) {
    struct Case {
        int error;
        std::int16_t status;
    };
    const Case cases[] = {
        {ENOENT, 10}, {EBADF, 13}, {EISDIR, 13},      {ENOSPC, 8}, {EDQUOT, 8},       {EACCES, 16},
        {EPERM, 16},  {EROFS, 16}, {ENAMETOOLONG, 7}, {EINVAL, 7}, {EWOULDBLOCK, 12}, {EIO, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(statusForErrno(c.error), c.status) << c.error;
    // Even numbers outside the table, and 0 itself, must give a status from 1 to 18. A failed
    // system call can therefore never be reported as status 0, which means success.
    for (int error = 0; error < 200; ++error) {
        const std::int16_t status = statusForErrno(error);
        EXPECT_TRUE(status >= 1 && status <= 18) << error;
    }
}

}  // namespace
}  // namespace bsk

namespace bsk {
namespace {

TEST_F(DataFileTest, RecordsAreReadAndWrittenAsValuesByNumber) {
    writePlayers({"ALPHA", "BRAVO"});
    DataFile file(dir.path());
    file.open();
    // Past the end: nothing for readRecord, Illegal Block for a record that must be on file.
    for (const std::int32_t past : {4, 5, 30000}) {
        EXPECT_FALSE(file.readRecord(past, "READ")) << past;
        const std::optional<DataFileError> failure =
            failureOf([&] { file.readStoredRecord(past, "BSKTMAPR"); });
        ASSERT_TRUE(failure) << past;
        EXPECT_EQ(failure->status, file_status::IllegalBlock);
    }
    // Works although the step before it failed with IllegalBlock, because a checked step clears
    // the old status first.
    const RecordBuffer alpha = file.readStoredRecord(2, "READ");
    EXPECT_EQ(recordText(alpha, TextField::LastName), "ALPHA");

    // The control record written whole, every byte as given.
    ControlRecord control = file.readControl("GETMAX");
    EXPECT_EQ(control.NextRecord(), 4);
    // Changes a byte near the end of the 176, apart from the name and NextRecord, to show that
    // writeControl stores the record as given and does not build it anew from the known fields.
    control.bytes[170] = 0x5A;
    control.setNextRecord(3);
    file.writeControl(control, "WRITE");
    EXPECT_EQ(test::readRecords(dataPath())[0], control.bytes);
    EXPECT_EQ(file.readControl("GETMAX").bytes, control.bytes);
    // NextRecord is now 3, so only record 2 counts as a player. Record 3 is still on file, but the
    // control record decides, not the file length.
    EXPECT_TRUE(file.readControl("GETMAX").countsPlayer(2));
    EXPECT_FALSE(file.readControl("GETMAX").countsPlayer(3));
    // A read changes no record held before it.
    EXPECT_EQ(recordText(alpha, TextField::LastName), "ALPHA");
}

TEST_F(DataFileTest, TheWalkHandsEachPlayersRecord) {
    writePlayers({"ALPHA", "BRAVO", "CHARLIE"});
    const std::vector<RecordBuffer> stored = test::readRecords(dataPath());
    DataFile file(dir.path());
    file.open();
    std::vector<std::int16_t> ids;
    forEachPlayer(file, "ALL", "WALK", [&](std::int16_t id, RecordBuffer& record) {
        ids.push_back(id);
        // The walk starts at record 2, and stored starts at index 0 with the control record, so
        // player 2 must equal stored[1].
        EXPECT_EQ(record, stored[static_cast<std::size_t>(id - 1)]) << id;
        // The walk's own copy: changing it changes neither the file nor the next record.
        PlayerRecord(record).setText(TextField::LastName, "CHANGED");
    });
    EXPECT_EQ(ids, (std::vector<std::int16_t>{2, 3, 4}));
    EXPECT_EQ(test::readRecords(dataPath()), stored);
}

TEST(RecordImage, HoldsRecordsAsTheDataFileDoes) {
    RecordImage image;
    // An empty image has no record 1, so the result is an empty optional and not an error.
    EXPECT_FALSE(image.readControl());
    image.writeControl(newControlRecord());
    ASSERT_TRUE(image.readControl());
    // A new control record counts no players: the next one to be added goes into the first player
    // record.
    EXPECT_EQ(image.readControl()->NextRecord(), kFirstPlayerRecord);

    // Written past the end, the image lengthens with zero records between.
    const RecordBuffer player = test::playerRecord({.lastName = "DELTA"});
    // The image holds one record so far. Writing record 4 makes it four records long, with 2 and 3
    // filled with zeros.
    image.writeRecord(4, player);
    EXPECT_EQ(image.wholeRecords(), 4);
    EXPECT_EQ(image.readRecord(3), RecordBuffer{});
    EXPECT_EQ(image.readRecord(4), player);
    EXPECT_FALSE(image.readRecord(5));
    // Number 0 is below the first record and gives nothing, just like a number past the end.
    EXPECT_FALSE(image.readRecord(0));

    // A part of a record at the end is none.
    image.content().append(10, 'x');
    EXPECT_EQ(image.wholeRecords(), 4);
    EXPECT_FALSE(image.readRecord(5));
}

TEST(ControlRecord, NextRecordRules) {
    // Record 1 is the control record, so 2 is the lowest place for a player, and 32767 is the
    // highest value a signed 16-bit number holds.
    EXPECT_FALSE(isNextRecord(1));
    EXPECT_TRUE(isNextRecord(2));
    EXPECT_TRUE(isNextRecord(32767));
    EXPECT_FALSE(isNextRecord(32768));
    // Adding a player at 32766 moves NextRecord to 32767, which still fits. Adding one at 32767
    // would need 32768, so that place cannot be used.
    EXPECT_TRUE(hasRoomAt(32766));
    EXPECT_FALSE(hasRoomAt(32767));
    EXPECT_EQ(recordOffset(1), 0);
    // Offsets count from 0 and record numbers from 1: record 32767 starts at 32766 * 176 =
    // 5766816.
    EXPECT_EQ(recordOffset(32767), std::int64_t{32766} * kRecordSize);
}

}  // namespace
}  // namespace bsk
