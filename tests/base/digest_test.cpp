#include "base/digest.h"

#include <gtest/gtest.h>

namespace bsk {
namespace {

TEST(Digest, IsXxh3Of64BitsAsSixteenLowerCaseHexDigits) {
    // XXH3-64 of no bytes, as xxHash gives it.
    EXPECT_EQ(digestOf(""), "2d06800538d394c2");
    const std::string digest = digestOf(std::string("CONTROL RECORD\0\x02", 16));
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << digest;
    EXPECT_NE(digestOf("a"), digestOf("b"));
    EXPECT_EQ(digestOf("same bytes"), digestOf("same bytes"));
}

}  // namespace
}  // namespace bsk
