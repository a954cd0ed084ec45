// Under a file size limit the program keeps running: a data file write past the limit fails
// with "No Room On Volume" instead of ending the process.

#include "base/file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

// In a child process: the signal at its default, then the program's set-up, then a limit
// inside the second record and two writes. The child's exit code is the data file's status.
[[noreturn]] void writePastALimit(const std::filesystem::path& directory) {
    std::signal(SIGXFSZ, SIG_DFL);
    ignoreFileSizeLimitSignal();
    const rlimit limit{kRecordSize + 100, kRecordSize + 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(100);
    DataFile file(directory);
    const ControlRecord control = newControlRecord();
    file.create(control);
    file.seek(1);
    file.write(control.bytes);
    file.write(control.bytes);
    std::_Exit(file.status());
}

TEST(FileSizeLimitDeathTest, AWritePastTheLimitIsNoRoomNotTheEndOfTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TempDir dir;
    EXPECT_EXIT(writePastALimit(dir.path()), ::testing::ExitedWithCode(file_status::NoRoom), "");
}

}  // namespace
}  // namespace bsk
