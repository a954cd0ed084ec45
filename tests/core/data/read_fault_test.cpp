// A read that stops part-way and then fails, as a read running into a bad block does, is a
// failed read: it must not pass for the end of the file, which would end a report early as
// if it were complete.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/data/data_file.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace {

// While armed, the next pread returns only the first bytes asked for and the one after it
// fails with EIO.
int preadsToFault = 0;

using PreadFunction = ssize_t (*)(int, void*, std::size_t, off_t);

PreadFunction realPread() {
    static const PreadFunction real = [] {
        PreadFunction found = nullptr;
        void* symbol = ::dlsym(RTLD_NEXT, "pread");
        std::memcpy(&found, &symbol, sizeof found);
        return found;
    }();
    return real;
}

}  // namespace

extern "C" ssize_t pread(int fd, void* data, std::size_t size, off_t offset) {
    if (preadsToFault == 2) {
        preadsToFault = 1;
        return realPread()(fd, data, size < 100 ? size : 100, offset);
    }
    if (preadsToFault == 1) {
        preadsToFault = 0;
        errno = EIO;
        return -1;
    }
    return realPread()(fd, data, size, offset);
}

namespace bsk {
namespace {

TEST(ReadFaultTest, AReadThatStopsPartWayAndThenFailsIsAnErrorNotTheEndOfTheFile) {
    test::TempDir dir;
    test::writeDataFile(dir / kDataFileName, {{.lastName = "One"}, {.lastName = "Two"}});
    for (const bool sequential : {false, true}) {
        SCOPED_TRACE(sequential ? "sequential" : "single records");
        DataFile file(dir.path());
        file.open();
        ASSERT_EQ(file.status(), file_status::Ok);
        file.setSequentialReading(sequential);
        file.seek(2);
        preadsToFault = 2;
        RecordBuffer record{};
        file.read(record);
        const bool faultUsed = preadsToFault == 0;
        preadsToFault = 0;
        ASSERT_TRUE(faultUsed) << "the read did not go through pread twice";
        EXPECT_EQ(file.status(), file_status::IllegalRequest);
        EXPECT_FALSE(file.endOfFile());
    }
}

}  // namespace
}  // namespace bsk
