/*
 * Checks that CSV text becomes rows of fields with the right line numbers, and that unusable text
 * is refused with the line and the reason. Most tests read a whole text with readCsv. The others
 * drive a CsvReader directly: feed() takes pieces until it returns false, finish() closes the
 * text, fields and row ends reach a CsvConsumer on the way, and problem() tells what went wrong.
 * That route shows that the result does not depend on where the pieces are cut and that an
 * oversized field stops the reading early.
 */
#include "core/imports/csv_reader.h"

#include <gtest/gtest.h>

#include <utility>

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

// Were the mark left in place, its three bytes would become part of the first column name.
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

// Rows collected from a text fed in pieces of one size, as a file read in blocks gives them.
struct Collected final : CsvConsumer {
    std::vector<CsvRow> rows;
    // The row being gathered; it moves to rows when its end is reported.
    CsvRow row;
    void field(int line, std::string_view text) override {
        row.line = line;
        row.fields.emplace_back(text);
    }
    // The exchange puts a fresh row in place of the finished one, so no field carries over into
    // the next.
    void rowEnd() override { rows.push_back(std::exchange(row, CsvRow{})); }
};

// pieceSize must be above zero, or the loop would not advance. The last piece may be shorter,
// since substr stops at the end of the text.
CsvTable readInPieces(std::string_view text, std::size_t pieceSize) {
    Collected collected;
    CsvReader reader(collected);
    bool going = true;
    for (std::size_t at = 0; going && at < text.size(); at += pieceSize) {
        going = reader.feed(text.substr(at, pieceSize));
    }
    // After a refused piece the reading is over and finish() is skipped. Its result is not needed
    // here, because a problem it finds, such as a character cut off at the end, shows in
    // reader.problem() too.
    if (going) reader.finish();
    return {collected.rows, reader.problem()};
}

// Wherever the blocks of a file end (in a CR LF, in a character, in the byte-order mark), the
// rows, their lines and the problems are those of the whole text.
TEST(CsvReaderTest, TheSameRowsAndProblemsWhereverTheTextIsCut) {
    const std::string texts[] = {
        "\xEF\xBB\xBFid,last_name\r\n2,\"Sm\xC3\xBCth,\r\nJr.\"\r\n\r\n3,\xE2\x95\x90x\r\n",
        "id,name\r2,a\r\r3,\"b\rc\"\r4,d\n5,e\r\n6,f",
        "a\n\"x\ny\nz\",1\nw\n",
        "id\r\n2\r\n\xF0\x9F\x8F\x80\r\n\xE9\r\n",
        "id\r2\r\xE2\x82",
        "\xEF\xBB",
        "id,name\r\n2,\"never closed\r\n3,x\r\n",
        "id,name\n2,ab\"c\n",
    };
    for (const std::string& text : texts) {
        // A piece longer than the text delivers it in a single feed, which serves as the standard
        // for all the cuts.
        const CsvTable whole = readInPieces(text, text.size() + 1);
        for (std::size_t size = 1; size <= text.size(); ++size) {
            const CsvTable cut = readInPieces(text, size);
            ASSERT_EQ(cut.problem, whole.problem) << text << " in pieces of " << size;
            // Stops the test when the counts differ, since the loop below indexes both tables by
            // the same number. Rows delivered before a problem are compared as well.
            ASSERT_EQ(cut.rows.size(), whole.rows.size()) << text << " in pieces of " << size;
            for (std::size_t r = 0; r < whole.rows.size(); ++r) {
                EXPECT_EQ(cut.rows[r].line, whole.rows[r].line) << text << " / " << size;
                EXPECT_EQ(cut.rows[r].fields, whole.rows[r].fields) << text << " / " << size;
            }
        }
    }
    // The loop above proves only that the cuts agree with each other; from here on the values
    // themselves are checked, for pieces of one byte.
    const CsvTable first = readInPieces(texts[0], 1);
    ASSERT_FALSE(first.problem);
    ASSERT_EQ(first.rows.size(), 3u);
    EXPECT_EQ(first.rows[0].fields, (Fields{"id", "last_name"}));
    EXPECT_EQ(first.rows[1].fields, (Fields{"2", "Sm\xC3\xBCth,\r\nJr."}));
    EXPECT_EQ(first.rows[2].line, 5);
    const CsvTable cutCharacter = readInPieces(texts[4], 1);
    ASSERT_TRUE(cutCharacter.problem);
    EXPECT_EQ(*cutCharacter.problem, (ImportProblem{3, "not UTF-8 text"}));
    EXPECT_EQ(readInPieces(texts[5], 1).problem, (ImportProblem{1, "not UTF-8 text"}));
}

// A field longer than any column holds ends the reading where it is: a file of zeros without
// a line end is refused after its first block.
TEST(CsvReaderTest, AFieldLongerThanAnyColumnEndsTheReading) {
    // One byte below the limit is the longest field accepted; a field of exactly kLongestCsvField
    // bytes is refused.
    const std::string longest(kLongestCsvField - 1, 'x');
    const CsvTable fits = readCsv("id\n2," + longest + "\n");
    ASSERT_FALSE(fits.problem) << fits.problem->reason;
    EXPECT_EQ(fits.rows[1].fields, (Fields{"2", longest}));

    struct Counting final : CsvConsumer {
        std::size_t fields = 0;
        void field(int, std::string_view) override { ++fields; }
        void rowEnd() override {}
    } counting;
    CsvReader reader(counting);
    const std::string zeros(kCsvBlockSize, '\0');
    // Counts the blocks accepted. Zero bytes are valid UTF-8 and end neither field nor line, so
    // the blocks build up one endless field; the bound of 1000 ends the loop even if no block were
    // refused.
    std::size_t blocks = 0;
    while (blocks < 1000 && reader.feed(zeros)) ++blocks;
    EXPECT_LE(blocks, 2u);
    ASSERT_TRUE(reader.problem());
    EXPECT_EQ(
        *reader.problem(),
        (ImportProblem{1, "a field of " + std::to_string(kLongestCsvField) + " bytes or more"}));
    // The oversized field is not handed on, not even in part.
    EXPECT_EQ(counting.fields, 0u);

    // Quotes do not lift the limit, and the line ends inside them count towards the length like
    // other bytes.
    const CsvTable quoted = readCsv("id\n\"" + std::string(kLongestCsvField, '\n') + "\"\n");
    ASSERT_TRUE(quoted.problem);
    EXPECT_EQ(quoted.problem->reason,
              "a field of " + std::to_string(kLongestCsvField) + " bytes or more");
}

}  // namespace
}  // namespace bsk
