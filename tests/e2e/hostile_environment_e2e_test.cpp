// The command line in a hostile environment, run as a process: data files that are not what
// they seem (a FIFO, a symlink, a huge sparse file), and arguments and names that hold
// terminal control bytes. Every run ends with a clear answer; none hangs or crashes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/data_file.h"
#include "fixture_players.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

// The control record and the first player record of a file.
std::string firstRecords(const fs::path& file) {
    std::string bytes(2 * kRecordSize, '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), 2 * kRecordSize);
    return bytes;
}

class HostileEnvironment : public ::testing::Test {
  protected:
    // The program under a time limit: a run that hangs ends with status 124.
    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments),
                           dir.path(),
                           fixedClockEnvironment(),
                           OutputTo::Pipe,
                           {"timeout", "20"}});
    }

    fs::path dataFile() const { return dir / kDataFileName; }

    test::TempDir dir;
};

const std::vector<std::vector<std::string>> kReadingJobs = {
    {"check"}, {"leaders"}, {"export"}, {"report", "ids"}};

TEST_F(HostileEnvironment, AFifoNamedAsTheDataFileIsAnErrorNotAWait) {
    ASSERT_EQ(::mkfifo(dataFile().c_str(), 0644), 0);
    for (const std::vector<std::string>& arguments : kReadingJobs) {
        const ProgramResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << arguments.front();
        EXPECT_NE(result.status, 124) << arguments.front() << " waited for a writer";
    }
    EXPECT_EQ(run({"import", "players", "none.csv"}).status, 1);
}

TEST_F(HostileEnvironment, AnImportIntoASymlinkedDataFileReplacesTheFileItNames) {
    const test::TempDir elsewhere;
    const fs::path target = elsewhere / kDataFileName;
    test::writeDataFile(target, {hawksJohnson("")});
    fs::create_symlink(target, dataFile());
    std::ofstream(dir / "roster.csv") << "last_name\nBO\n";

    const ProgramResult imported = run({"import", "players", "roster.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "ID 3: BO\n1 player added\n");
    EXPECT_TRUE(fs::is_symlink(dataFile()));
    EXPECT_EQ(test::readRecords(target).size(), 3U);
    const ProgramResult listed = run({"export"});
    EXPECT_NE(listed.out.find("\r\n3,BO,"), std::string::npos) << listed.out;
}

TEST_F(HostileEnvironment, AHugeSparseDataFileIsAnsweredNotWalkedOrReadWhole) {
    test::writeDataFile(dataFile(), {hawksJohnson("")});
    fs::resize_file(dataFile(), (std::uintmax_t{400} << 30) / kRecordSize * kRecordSize);
    const std::string before = firstRecords(dataFile());

    const ProgramResult checked = run({"check"});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_NE(checked.out.find("records past record 32767"), std::string::npos) << checked.out;
    for (const std::vector<std::string>& arguments : kReadingJobs) {
        EXPECT_NE(run(arguments).status, 124) << arguments.front();
    }
    std::ofstream(dir / "roster.csv") << "last_name\nBO\n";
    const ProgramResult imported = run({"import", "players", "roster.csv"});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.err,
              "bsktball: BSKTBALL.DAT: holds records past record 32767 (bsktball check lists what "
              "is wrong)\n");
    EXPECT_EQ(firstRecords(dataFile()), before);
}

TEST_F(HostileEnvironment, ControlBytesOfArgumentsNeverReachStandardErrorRaw) {
    test::writeDataFile(dataFile(), {});
    const std::string escape = "\x1B]0;owned\x07\x1B[2J\x9B";
    const std::vector<std::vector<std::string>> cases = {
        {"report", "ids", "--output", (dir / "missing" / escape).string()},
        {"export", "--output", (dir / "missing" / escape).string()},
        {"-C", (dir / escape).string(), "check"},
        {"leaders", "--top", escape},
        {"leaders", "--by", escape},
        {escape},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const ProgramResult result = run(arguments);
        EXPECT_NE(result.status, 0) << result.err;
        EXPECT_TRUE(result.err.starts_with("bsktball: ")) << result.err;
        EXPECT_EQ(result.err.find_first_of("\x1B\x07\x9B"), std::string::npos) << result.err;
    }
}

TEST_F(HostileEnvironment, ANumberTooLargeForTheProgramIsTheLargest) {
    test::writeDataFile(dataFile(), {hawksJohnson(""), hawksBrown("")});
    const ProgramResult every = run({"leaders", "--by", "fta", "--top", "2"});
    ASSERT_EQ(every.status, 0) << every.err;
    const ProgramResult outsized = run({"leaders", "--by", "fta", "--top", "99999999999"});
    EXPECT_EQ(outsized.status, 0) << outsized.err;
    EXPECT_EQ(outsized.out, every.out);
    const ProgramResult none = run({"leaders", "--by", "fta", "--min-games", "99999999999"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(std::count(none.out.begin(), none.out.end(), '\n'), 1) << none.out;  // the heading
}

TEST_F(HostileEnvironment, AnOptionWithAnEmptyValueAfterItsEqualsSignTakesNoOtherArgument) {
    test::writeDataFile(dataFile(), {hawksJohnson(""), hawksBrown("")});
    const ProgramResult every = run({"report", "ids", "--utf8"});
    ASSERT_EQ(every.status, 0) << every.err;
    const ProgramResult blankTeam = run({"report", "ids", "--team=", "--utf8"});
    EXPECT_EQ(blankTeam.status, 0) << blankTeam.err;
    EXPECT_EQ(blankTeam.out, every.out);
    const ProgramResult noFile = run({"export", "--output=", "--format", "json"});
    EXPECT_EQ(noFile.status, 2) << noFile.err;
    EXPECT_TRUE(noFile.err.starts_with("bsktball: --output: no output file named\n")) << noFile.err;
    EXPECT_FALSE(fs::exists(dir / "--format"));
}

}  // namespace
}  // namespace bsk::e2e
