/*
 * Checks on real pipe descriptors that UniqueFd closes what it holds when its owner goes, and that
 * moving, releasing, resetting and closing by hand pass on or end that ownership.
 */
#include "base/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace bsk {
namespace {

// F_GETFD fails on a number that is not open. Numbers are reused, so nothing may open a descriptor
// between a close and this check.
bool isOpenDescriptor(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesOnceWhenItsLastOwnerGoes) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int readEnd = ends[0];
    {
        UniqueFd first(readEnd);
        UniqueFd second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), readEnd);
        UniqueFd third;
        third = std::move(second);
        EXPECT_TRUE(isOpenDescriptor(readEnd));
    }
    EXPECT_FALSE(isOpenDescriptor(readEnd));

    UniqueFd writeEnd(ends[1]);
    EXPECT_EQ(writeEnd.close(), 0);
    EXPECT_FALSE(writeEnd.valid());
    EXPECT_FALSE(isOpenDescriptor(ends[1]));
    EXPECT_EQ(writeEnd.close(), 0);  // nothing held: nothing to report
}

TEST(UniqueFd, ReleaseGivesUpOwnershipAndResetTakesANewOne) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    UniqueFd held(ends[0]);
    const int released = held.release();
    EXPECT_FALSE(held.valid());
    EXPECT_TRUE(isOpenDescriptor(released));
    // The release left held empty, so this reset has nothing to close.
    held.reset(ends[1]);
    held.reset(released);  // closes the write end
    EXPECT_FALSE(isOpenDescriptor(ends[1]));
    EXPECT_TRUE(isOpenDescriptor(released));
}

}  // namespace
}  // namespace bsk
