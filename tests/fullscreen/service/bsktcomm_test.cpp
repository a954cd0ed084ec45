/*
 * Checks how the data file is opened or created, how its control record is read and advanced, and
 * what the FILE ERROR screen shows. Each test works in a TestEnv with its own directory, screen
 * and clock, and compares the file byte by byte afterwards. openOrCreate comes first and does not
 * report a file it cannot open; the error surfaces at the next GETMAX or BUMPMAX. Such errors
 * leave as a FileErrorExit carrying the status, the failing step and the text of the screen, which
 * fileErrorOf catches for inspection.
 */
#include "fullscreen/service/bsktcomm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/data_file_builder.h"
#include "support/test_env.h"

namespace bsk {
namespace {

namespace fs = std::filesystem;
using test::PlayerData;
using test::TestEnv;

// The FILE ERROR screen's exit, or a failure when nothing was thrown.
template <typename Action>
FileErrorExit fileErrorOf(Action action) {
    try {
        action();
    } catch (const FileErrorExit& exit) {
        // Only this exception type is caught; another one passes through and fails the test under
        // its own message.
        return exit;
    }
    // Records the failure without ending the test, so an empty exit has to be returned for the
    // caller to go on with.
    ADD_FAILURE() << "no FILE ERROR screen";
    return {};
}

// The title is stored with its length in front: byte 0 holds 14 and the text fills bytes 1 to 14.
// NextRecord starts at byte 148, low byte first, and is 2 because record 1 is the control record
// itself. The remaining bytes are zero.
std::vector<std::uint8_t> newControlRecord() {
    std::vector<std::uint8_t> expected(kRecordSize, 0);
    const std::string title = "CONTROL RECORD";
    expected[0] = static_cast<std::uint8_t>(title.size());
    std::copy(title.begin(), title.end(), expected.begin() + 1);
    expected[148] = 2;
    return expected;
}

TEST(OpenOrCreate, ANewFileHoldsOnlyTheControlRecord) {
    TestEnv env;
    env.comm.openOrCreate();

    EXPECT_EQ(test::fileBytes(env.dataPath()), newControlRecord());
    EXPECT_EQ(test::namesIn(env.dir.path()), std::vector<std::string>{kDataFileName});
    // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
    // of 077 the expected permissions are 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(env.dataPath()).permissions()), 0644 & ~mask);

    EXPECT_EQ(env.row(12), test::composedRow({{29, "Creating BSKTBALL.DAT"}}));
    // The text is 21 characters long and starts at column 29, so column 50 is the blank cell that
    // ends the bar.
    EXPECT_EQ(env.display.attributeAt(12, 29 + 21), 0x70);  // the bar is 22 cells wide
    EXPECT_EQ(env.comm.GETMAX().NextRecord(), 2);
}

TEST(OpenOrCreate, AnExistingFileIsLeftUntouched) {
    TestEnv env;
    // The empty player takes up a record too: the two occupy records 2 and 3, which makes the next
    // one 4.
    test::writeDataFile(env.dataPath(), {PlayerData{.lastName = "SMITH"}, PlayerData{}});
    const auto before = test::fileBytes(env.dataPath());
    // An old time makes even a rewrite with identical bytes visible, which the byte comparison
    // alone would miss.
    const auto oldTime = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(env.dataPath(), oldTime);

    env.comm.openOrCreate();
    EXPECT_EQ(env.comm.GETMAX().NextRecord(), 4);
    EXPECT_EQ(env.comm.file().status(), 0);

    EXPECT_EQ(test::fileBytes(env.dataPath()), before);
    EXPECT_EQ(fs::last_write_time(env.dataPath()), oldTime);
    EXPECT_EQ(env.row(12).find("Creating"), std::string::npos);
}

// An empty file (left by a creation that failed) is set up like a missing one, under its name.
TEST(OpenOrCreate, AnEmptyFileIsSetUpLikeAMissingOne) {
    // The file is found under either spelling and keeps the one it has; the check of the
    // directory's names shows that no second file appears beside it.
    for (const char* name : {kDataFileName, "bsktball.dat"}) {
        SCOPED_TRACE(name);
        TestEnv env;
        test::writeFileBytes(env.dir / name, {});
        env.comm.openOrCreate();
        EXPECT_EQ(env.row(12), test::composedRow({{29, "Creating BSKTBALL.DAT"}}));
        EXPECT_EQ(env.comm.GETMAX().NextRecord(), 2);
        EXPECT_EQ(test::fileBytes(env.dir / name), newControlRecord());
        EXPECT_EQ(test::namesIn(env.dir.path()), std::vector<std::string>{name});
    }
}

// A creation or an import killed before its rename leaves a temporary file beside the data file
// (a dot, the data file's name, a dot and six characters): the next start removes it, and
// nothing else.
TEST(OpenOrCreate, TemporaryFilesLeftByAKilledWriterAreRemoved) {
    TestEnv env;
    test::writeDataFile(env.dir / "bsktball.dat", {PlayerData{.lastName = "SMITH"}});
    // Only the first name fits the pattern. The second ends in five characters instead of six, and
    // the third belongs to a different file name.
    for (const char* name :
         {".bsktball.dat.a1B2c3", ".bsktball.dat.short", ".BSKTBALL.BAK.a1B2c3", "notes.txt"}) {
        test::writeFileBytes(env.dir / name, {1});
    }
    env.comm.openOrCreate();
    EXPECT_EQ(env.comm.GETMAX().NextRecord(), 3);
    EXPECT_EQ(test::namesIn(env.dir.path()),
              (std::vector<std::string>{".BSKTBALL.BAK.a1B2c3", ".bsktball.dat.short",
                                        "bsktball.dat", "notes.txt"}));
}

TEST(Bumpmax, RewritesRecordOneAsReadWithNextRecordOneHigher) {
    TestEnv env;
    test::writeDataFile(env.dataPath(), {PlayerData{.lastName = "SMITH"}});
    auto bytes = test::fileBytes(env.dataPath());
    bytes[21] = 0x55;  // bytes that carry no meaning stay as they are
    bytes[100] = 0x66;
    test::writeFileBytes(env.dataPath(), bytes);

    env.comm.openOrCreate();
    env.comm.BUMPMAX();
    EXPECT_EQ(env.comm.GETMAX().NextRecord(), 4);
    // One player makes NextRecord 3, and the bump makes it 4. This is the only byte that may
    // differ from what was written above.
    bytes[148] = 4;
    EXPECT_EQ(test::fileBytes(env.dataPath()), bytes);
}

TEST(Getmax, ASecondRunningCopyEndsOnFileAlreadyOpen) {
    TestEnv env;
    env.comm.openOrCreate();
    const auto before = test::fileBytes(env.dataPath());

    MemoryDisplay display;
    Screen screen(display);
    // A separate display and screen over the same directory stand for another running copy, while
    // env still holds the file open.
    Bsktcomm second(screen, env.clock, env.dir.path());
    second.openOrCreate();
    const FileErrorExit exit = fileErrorOf([&] { second.GETMAX(); });
    EXPECT_EQ(exit.status, file_status::AlreadyOpen);
    EXPECT_EQ(exit.step, "GETMAX");
    ASSERT_EQ(exit.screenText.size(), 25u);
    // Index 9 is screen row 10, where the message is shown.
    EXPECT_EQ(exit.screenText[9], "File Already Open");
    EXPECT_EQ(test::fileBytes(env.dataPath()), before);
}

TEST(Getmax, AFileThatCannotBeOpenedEndsOnFileNotOpen) {
    TestEnv env;
    // A directory under the data file's name exists, so nothing is created, yet it cannot be
    // opened as a file.
    fs::create_directory(env.dataPath());
    env.comm.openOrCreate();
    EXPECT_EQ(env.row(12).find("Creating"), std::string::npos);
    const FileErrorExit exit = fileErrorOf([&] { env.comm.GETMAX(); });
    EXPECT_EQ(exit.status, file_status::NotOpen);
    EXPECT_EQ(exit.screenText[9], "File Not Open");
}

// A control record that is missing or names no valid next record must never let a player be
// written over record 1: GETMAX and BUMPMAX end on Illegal Block and write nothing.
TEST(Getmax, ADamagedControlRecordEndsOnIllegalBlock) {
    // NextRecord must be at least 2. The last case sets both its bytes to 0xFF, which is -1 as a
    // signed 16-bit number.
    const std::vector<std::vector<std::uint8_t>> damagedFiles = {
        std::vector<std::uint8_t>(100, 0),  // only part of a record
        [] {  // NextRecord 1 would put the next player on the control record
            auto bytes = std::vector<std::uint8_t>(kRecordSize, 0);
            bytes[148] = 1;
            return bytes;
        }(),
        [] {  // NextRecord negative
            auto bytes = std::vector<std::uint8_t>(kRecordSize, 0);
            bytes[148] = 0xFF;
            bytes[149] = 0xFF;
            return bytes;
        }(),
    };
    for (const auto& bytes : damagedFiles) {
        TestEnv env;
        test::writeFileBytes(env.dataPath(), bytes);
        env.comm.openOrCreate();
        // Both steps run in the same environment, so BUMPMAX must still refuse after GETMAX has
        // already failed.
        for (const char* step : {"GETMAX", "BUMPMAX"}) {
            const FileErrorExit exit = fileErrorOf([&] {
                if (std::string(step) == "GETMAX") {
                    env.comm.GETMAX();
                } else {
                    env.comm.BUMPMAX();
                }
            });
            EXPECT_EQ(exit.status, file_status::IllegalBlock) << step << " " << bytes.size();
            EXPECT_EQ(exit.step, step);
        }
        EXPECT_EQ(test::fileBytes(env.dataPath()), bytes);
    }
}

TEST(Bumpmax, AFailureEndsOnTheBumpmaxStep) {
    TestEnv env;
    // openOrCreate is left out on purpose here, so there is no open file for BUMPMAX to work on.
    const FileErrorExit exit = fileErrorOf([&] { env.comm.BUMPMAX(); });
    EXPECT_EQ(exit.status, file_status::NotOpen);
    EXPECT_EQ(exit.step, "BUMPMAX");
}

TEST(ShowFileError, NamesTheErrorTheStepAndTheMoment) {
    struct Case {
        std::int16_t status;
        const char* step;
        const char* message;
    };
    // Besides the statuses with a text of their own, the table takes 0, a negative number, the
    // largest 16-bit value and 19, just past a known one; these fall back to the general message.
    const Case cases[] = {
        {1, "GETMAX", "Parity error"},      {8, "BSKTADD", "No Room On Volume"},
        {10, "BSKTADD", "File not found"},  {12, "GETMAX", "File Already Open"},
        {17, "BsktREP4", "Illegal Block"},  {18, "BSKTUPD1", "Illegal Buffer"},
        {19, "BSKTMAPR", "Unknown Error!"}, {0, "BUMPMAX", "Unknown Error!"},
        {-1, "BsktREP1", "Unknown Error!"}, {32767, "BsktREP2", "Unknown Error!"},
    };
    // Fixing the clock lets the heading row be computed from the same moment the screen shows.
    const DateTime moment{2031, 11, 30, 9, 8, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TestEnv env;
        env.clock.set(moment);
        const FileErrorExit exit = fileErrorOf([&] { env.comm.SHOWFILEERROR(c.status, c.step); });
        EXPECT_EQ(exit.status, c.status);
        EXPECT_EQ(exit.step, c.step);
        // All 25 rows, so leftover text anywhere is caught. The exit's copy and the display itself
        // are both compared with it.
        const std::vector<std::string> expected = {
            test::headingRow(moment),
            test::composedRow({{35, "FILE ERROR"}}),
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            c.message,
            "",
            test::composedRow({{1, "IN:"}, {5, c.step}}),
            "\x02 \x03",  // the input field's markers around its one cell
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            "",
            ""};
        EXPECT_EQ(exit.screenText, expected);
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(env.row(row), expected[static_cast<std::size_t>(row - 1)]) << row;
        EXPECT_EQ(env.display.attributeAt(10, 1), env.screen.attributeFor('A'));
        // Column 12 is the eighth cell of the step, which starts at column 5. For a shorter name
        // such as GETMAX it is a blank, so this checks that the bar is filled beyond the text.
        EXPECT_EQ(env.display.attributeAt(12, 12), env.screen.attributeFor('R'));
        // The cursor waits on the opening marker of the input field, not on the cell after it.
        EXPECT_EQ(env.screen.GETCURSOR(), (ScreenPosition{13, 1}));
    }
}

}  // namespace
}  // namespace bsk
