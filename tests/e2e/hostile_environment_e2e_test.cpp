// The command line in a hostile environment, run as a process: data files that are not what
// they seem (a FIFO, a symlink, a huge sparse file), and arguments and names that hold
// terminal control bytes. Every run ends with a clear answer; none hangs or crashes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace bsk::e2e
