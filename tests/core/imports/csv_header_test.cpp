/*
 * Checks how the header line of a CSV import is understood: which names stand for which export
 * column, and which character separates the columns. Names go one at a time into an ImportHeader,
 * whose addName answers with a problem or with nothing, and of() then gives the position of a
 * column. The separator is tested through whole texts, read both by readCsv and by a CsvReader fed
 * in single bytes, because it has to be settled from the header before a row can be split. The
 * last test covers the spellings in which a separator can be given by hand.
 */
#include "core/imports/csv_header.h"

#include <gtest/gtest.h>

#include "core/imports/csv_reader.h"

namespace bsk {
namespace {

using Fields = std::vector<std::string>;

// A single blank or hyphen counts as an underscore and blanks around the name are dropped, so "
// last name " is last_name. Nothing looser matches: two blanks inside, no separator at all, or a
// trailing no-break space (C2 A0) leave the name unknown.
TEST(CsvHeaderTest, NamesInAnyCaseWithBlanksAndHyphensAsUnderscores) {
    const struct {
        std::string_view name;
        std::optional<ExportColumn> column;
    } cases[] = {
        {"last_name", ExportColumn::LastName},
        {"Last Name", ExportColumn::LastName},
        {"LAST-NAME", ExportColumn::LastName},
        {" last name ", ExportColumn::LastName},
        {"Team", ExportColumn::Team},
        {"FG3M", ExportColumn::Fg3m},
        {"3PM", std::nullopt},
        {"last  name", std::nullopt},
        {"lastname", std::nullopt},
        {"first_name\xC2\xA0", std::nullopt},
    };
    for (const auto& c : cases) {
        ImportHeader header;
        // An empty optional means the name was accepted, hence the negation in the next check.
        const std::optional<std::string> problem = header.addName(c.name);
        EXPECT_EQ(!problem, c.column.has_value()) << c.name;
        if (c.column) {
            // The header is new for each case, so an accepted name sits at position 0.
            EXPECT_EQ(header.of(*c.column), 0) << c.name;
        }
    }
}

TEST(CsvHeaderTest, IgnoredUnnamedAndRefusedColumns) {
    // The names to ignore are compared without regard to case: "JERSEY" below is passed over
    // because of "Jersey" here.
    ImportHeader header({"Jersey", "Height (cm)"});
    EXPECT_EQ(header.addName("last_name"), std::nullopt);
    EXPECT_EQ(header.addName("JERSEY"), std::nullopt);
    EXPECT_EQ(header.addName("height (cm)"), std::nullopt);
    EXPECT_EQ(header.addName(""), std::nullopt);
    // Repeats are found by column and not by spelling: "Last Name" collides with the last_name
    // added first.
    EXPECT_EQ(header.addName("Last Name"), "column \"Last Name\" appears twice");
    EXPECT_EQ(header.addName("weight"),
              "unknown column \"weight\" (not an export column; --ignore weight leaves it out)");
    // A name with a blank is quoted in the advice, so that it can be typed as one argument;
    // "weight" above needs no quotes.
    EXPECT_EQ(header.addName("Shirt No."),
              "unknown column \"Shirt No.\" (not an export column; "
              "--ignore \"Shirt No.\" leaves it out)");
    // Ignored, unnamed and refused names take up a position too. Seven names were added, and the
    // empty one was the fourth, so its index is 3.
    EXPECT_EQ(header.fields(), 7u);
    EXPECT_EQ(header.unnamed(), std::vector<std::size_t>{3});
    EXPECT_EQ(header.of(ExportColumn::LastName), 0);

    // A separator given that is not the file's: the whole header is one name.
    ImportHeader given({}, ',');
    EXPECT_EQ(given.addName("last_name;team"),
              "unknown column \"last_name;team\": the columns are separated by \",\" here; "
              "--separator semicolon reads them");
}

// Only separators outside quotes decide: "last;name",team is split at the comma. A header without
// a separator leaves later ones as text, so A;B stays one field, and a separator that is given
// overrules what the header shows. A line break inside a quoted name does not end the header.
TEST(CsvHeaderTest, TheSeparatorComesFromTheHeaderLine) {
    const struct {
        std::string_view text;
        std::optional<char> given;
        std::vector<Fields> rows;
    } cases[] = {
        {"last_name,team\nA,\"x;y\"\n", std::nullopt, {{"last_name", "team"}, {"A", "x;y"}}},
        {"last_name;team\r\n\"Smith, Jr.\";x\r\n",
         std::nullopt,
         {{"last_name", "team"}, {"Smith, Jr.", "x"}}},
        {"last_name\tteam\nA\tb,c\n", std::nullopt, {{"last_name", "team"}, {"A", "b,c"}}},
        {"\"last;name\",team\nA,b\n", std::nullopt, {{"last;name", "team"}, {"A", "b"}}},
        {"\"a\nb\";c\n1;2\n", std::nullopt, {{"a\nb", "c"}, {"1", "2"}}},
        {"last_name\nA;B\n", std::nullopt, {{"last_name"}, {"A;B"}}},
        {"last_name;team\nA;b\n", ',', {{"last_name;team"}, {"A;b"}}},
        {"last_name", std::nullopt, {{"last_name"}}},
    };
    for (const auto& c : cases) {
        // Whole, and fed a byte at a time, so that the header is cut everywhere.
        const CsvTable whole = readCsv(c.text, c.given);
        // The streamed text is evaluated only when the assertion fails, that is when problem holds
        // a value, so reading its reason here is valid.
        ASSERT_FALSE(whole.problem) << c.text << whole.problem->reason;
        std::vector<Fields> rows;
        for (const CsvRow& row : whole.rows) rows.push_back(row.fields);
        EXPECT_EQ(rows, c.rows) << c.text;

        // Starts with one empty row because field() appends to the last row. rowEnd() opens the
        // next one, which leaves an empty row at the end that is removed before the comparison.
        struct Collect final : CsvConsumer {
            std::vector<Fields> rows{{}};
            void field(int, std::string_view text) override { rows.back().emplace_back(text); }
            void rowEnd() override { rows.emplace_back(); }
        } collect;
        CsvReader reader(collect, c.given);
        for (const char byte : c.text) ASSERT_TRUE(reader.feed(std::string_view(&byte, 1)));
        // The text "last_name" has no line end, so its only row is complete only once finish() has
        // been called.
        ASSERT_TRUE(reader.finish());
        collect.rows.pop_back();
        EXPECT_EQ(collect.rows, c.rows) << c.text;
    }
}

TEST(CsvHeaderTest, AHeaderWithTwoSeparatorsIsRefusedNamingThem) {
    const CsvTable table = readCsv("last_name,first_name;team\tcomments\nA,b;c\td\n");
    ASSERT_TRUE(table.problem);
    EXPECT_EQ(*table.problem,
              (ImportProblem{1,
                             "the header line holds more than one separator (\",\", \";\" and "
                             "tab); --separator names the one between the columns"}));
    const CsvTable quoted = readCsv("last_name;team\n\"A;b\"x;c\n");
    ASSERT_TRUE(quoted.problem);
    EXPECT_EQ(*quoted.problem,
              (ImportProblem{2,
                             "not CSV (a quote out of place or never closed, with \";\" "
                             "between fields)"}));
}

// Each separator can be given as a word or as the character itself; anything else, the empty text
// included, yields no separator.
TEST(CsvHeaderTest, SeparatorsNamedOnTheCommandLine) {
    EXPECT_EQ(separatorNamed(","), ',');
    EXPECT_EQ(separatorNamed("comma"), ',');
    EXPECT_EQ(separatorNamed(";"), ';');
    EXPECT_EQ(separatorNamed("semicolon"), ';');
    EXPECT_EQ(separatorNamed("tab"), '\t');
    EXPECT_EQ(separatorNamed("\t"), '\t');
    EXPECT_EQ(separatorNamed("|"), std::nullopt);
    EXPECT_EQ(separatorNamed(""), std::nullopt);
}

}  // namespace
}  // namespace bsk
