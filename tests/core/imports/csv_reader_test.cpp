#include "core/imports/csv_reader.h"

#include <gtest/gtest.h>

namespace bsk {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvReaderTest, RowsWithTheirLines) {
    const CsvTable table = readCsv(
        "id,last_name\r\n"
        "2,\"Smith, Jr.\"\r\n"
        "\r\n"
        "3,\"two\r\nlines\"\r\n"
        "4, blanks kept \r\n"
        "5,\"say \"\"hi\"\"\"");
    ASSERT_FALSE(table.problem);
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0].fields, (Fields{"id", "last_name"}));
    EXPECT_EQ(table.rows[0].line, 1);
    EXPECT_EQ(table.rows[1].fields, (Fields{"2", "Smith, Jr."}));
    EXPECT_EQ(table.rows[1].line, 2);
    EXPECT_EQ(table.rows[2].fields, (Fields{"3", "two\r\nlines"}));
    EXPECT_EQ(table.rows[2].line, 4);
    EXPECT_EQ(table.rows[3].fields, (Fields{"4", " blanks kept "}));
    EXPECT_EQ(table.rows[3].line, 6);
    EXPECT_EQ(table.rows[4].fields, (Fields{"5", "say \"hi\""}));
    EXPECT_EQ(table.rows[4].line, 7);
}

TEST(CsvReaderTest, QuotedFirstFieldOverLinesStartsOnItsFirstLine) {
    const CsvTable table = readCsv("a\n\"x\ny\nz\",1\nw\n");
    ASSERT_FALSE(table.problem);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[1].line, 2);
    EXPECT_EQ(table.rows[2].line, 5);
}

TEST(CsvReaderTest, LinesEndedByACarriageReturnAloneAreCountedToo) {
    const CsvTable table = readCsv("id,name\r2,a\r\r3,\"b\rc\"\r4,d\n5,e\r\n6,f");
    ASSERT_FALSE(table.problem);
    std::vector<int> lines;
    for (const CsvRow& row : table.rows) lines.push_back(row.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 6, 7, 8}));
    EXPECT_EQ(table.rows[2].fields, (Fields{"3", "b\rc"}));

    const CsvTable bad = readCsv("id\r2\r\xE9\r");
    ASSERT_TRUE(bad.problem);
    EXPECT_EQ(bad.problem->line, 3);
}

TEST(CsvReaderTest, ByteOrderMarkSkipped) {
    const CsvTable table = readCsv("\xEF\xBB\xBFid\n2\n");
    ASSERT_FALSE(table.problem);
    EXPECT_EQ(table.rows[0].fields, (Fields{"id"}));
}

TEST(CsvReaderTest, RefusedTexts) {
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"id\n2\n\xE9t\xE9\n", 3, "not UTF-8 text"},
        {"id\n\xC0\x80\n", 2, "not UTF-8 text"},      // overlong
        {"id\n\xED\xA0\x80\n", 2, "not UTF-8 text"},  // surrogate
        {"id,name\n2,ab\"c\n", 2, "not CSV (a quote out of place or never closed)"},
        {"id,name\n2,\"ab\"c\n", 2, "not CSV (a quote out of place or never closed)"},
        {"id,name\n2,\"never closed\n3,x\n", 3, "not CSV (a quote out of place or never closed)"},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsv(c.text);
        ASSERT_TRUE(table.problem) << c.text;
        EXPECT_EQ(table.problem->line, c.line) << c.text;
        EXPECT_EQ(table.problem->reason, c.reason) << c.text;
    }
}

}  // namespace
}  // namespace bsk
