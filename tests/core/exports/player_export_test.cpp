/*
 * Checks the export of a data file as CSV and as JSON, from single fields up to the pieces in
 * which the bytes arrive. Most tests write a small data file into a temporary directory, open it
 * for shared reading and collect what writeExport passes to its output callback. The row test
 * needs no file: it builds records in memory and compares appendCsvRow with a row put together
 * column by column. Both formats take the same rounded values and differ in how they show
 * undefined ones and quote texts.
 */
#include "core/exports/player_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::padded;

class PlayerExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last name holds a comma and quotes, which CSV must quote and double. The carriage
        // return in the comment would break a row if it were written as it is.
        test::PlayerData first = test::storedPlayer("DOE, \"JD\"", "John", "Hawks", "Line\rbreak");
        first.games = 2;
        first.ftAttempts = 4;
        first.ftMade = 3;
        // No counts at all, so the ratios and per-game values have a zero divisor and are
        // undefined, while plain counts stay 0.
        test::PlayerData second{padded("ROE", 20), "", padded("Eagles", 20), ""};
        test::writeDataFile(dir_ / kDataFileName, {first, second});
        file_.open(DataFile::Access::ReadShared);
        ASSERT_EQ(file_.status(), file_status::Ok);
    }

    std::string exported(ExportFormat format, std::string_view team = "ALL") {
        std::string out;
        // The callback may be called several times, so it appends.
        writeExport(file_, team, format, [&out](std::string_view bytes) { out += bytes; });
        return out;
    }

    test::TempDir dir_;
    // Declared after dir_ because its initializer uses dir_; members are destroyed in reverse
    // order, so the file goes before its directory.
    DataFile file_{dir_.path()};
};

TEST_F(PlayerExportTest, CsvHeaderRowsAndQuoting) {
    const std::string csv = exported(ExportFormat::Csv);
    const std::string header =
        "id,last_name,first_name,team,games,ftm,fta,ft_pct,fg2m,fg2a,fg2_pct,fg3m,fg3a,fg3_pct,"
        "fgm,fga,fg_pct,efg_pct,ts_pct,oreb,dreb,reb,ast,stl,blk,pf,tov,ast_tov,pts,ppg,rpg,apg,"
        "comments\r\n";
    // IDs are record numbers and the first player is record 2. True shooting is 3 points / (2 *
    // 0.44 * 4 attempts) = 3 / 3.52 = 0.852. The carriage return comes out as the note sign
    // U+266A; the escape ends after four digits, so "break" follows it whole.
    EXPECT_EQ(csv, header +
                       "2,\"DOE, \"\"JD\"\"\",John,Hawks,2,3,4,0.750,0,0,,0,0,,0,0,,,0.852,0,0,0,"
                       "0,0,0,0,0,,3,1.5,0.0,0.0,Line\u266Abreak\r\n"
                       "3,ROE,,Eagles,0,0,0,,0,0,,0,0,,0,0,,,,0,0,0,0,0,0,0,0,,0,,,,\r\n");
    EXPECT_EQ(exported(ExportFormat::Csv, padded("Eagles", 20)),
              header + "3,ROE,,Eagles,0,0,0,,0,0,,0,0,,0,0,,,,0,0,0,0,0,0,0,0,,0,,,,\r\n");
    EXPECT_EQ(exported(ExportFormat::Csv, "Eagles"), header);  // not blank-filled: no team
}

TEST_F(PlayerExportTest, JsonKeysInColumnOrderNumbersAndNulls) {
    // ordered_json keeps the keys in the order they were written; plain nlohmann::json would sort
    // them by name and hide a wrong order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(exported(ExportFormat::Json));
    ASSERT_EQ(json.size(), 2u);
    std::size_t index = 0;
    for (const auto& [key, value] : json[0].items()) {
        EXPECT_EQ(key, kExportColumns[index++].name);
    }
    // The loop checks only the keys that are present; this shows that none is missing at the end.
    EXPECT_EQ(index, kExportColumns.size());
    EXPECT_EQ(json[0]["id"], 2);
    EXPECT_EQ(json[0]["last_name"], "DOE, \"JD\"");
    EXPECT_EQ(json[0]["ft_pct"], 0.75);
    // The number is the rounded one of the CSV, not the full quotient 0.85227...
    EXPECT_EQ(json[0]["ts_pct"], 0.852);
    EXPECT_TRUE(json[0]["fg_pct"].is_null());
    EXPECT_TRUE(json[1]["ppg"].is_null());
    EXPECT_EQ(exported(ExportFormat::Json, "nobody"), "[]\n");
}

TEST_F(PlayerExportTest, ReadFailureStopsAfterWholeRows) {
    file_.close();  // positioning a closed file fails
    std::string out;
    EXPECT_THROW(writeExport(file_, "ALL", ExportFormat::Csv,
                             [&out](std::string_view bytes) { out += bytes; }),
                 DataFileError);
    // The failure comes before anything is handed over, so not even the CSV header reaches the
    // output.
    EXPECT_EQ(out, "");
}

// A text that a spreadsheet would run as a formula gets a leading ' in CSV, quotes too when it
// needs them; JSON keeps the texts as they are.
TEST(PlayerExportFormulas, FormulaLikeTextsAreGuardedInCsvOnly) {
    test::TempDir dir;
    test::writeDataFile(dir / kDataFileName,
                        {test::storedPlayer("=HYPERLINK(\"x\")", "+1", "-Hawks", "@me"),
                         test::storedPlayer("'quoted", "O'Neil", " =not", "=1,2")});
    DataFile file(dir.path());
    file.open(DataFile::Access::ReadShared);
    ASSERT_EQ(file.status(), file_status::Ok);
    std::string csv;
    writeExport(file, "ALL", ExportFormat::Csv, [&csv](std::string_view bytes) { csv += bytes; });
    // The columns between team and comments for a player without counts, from the comma after the
    // team to the one before the comments.
    const std::string rest = ",0,0,0,,0,0,,0,0,,0,0,,,,0,0,0,0,0,0,0,0,,0,,,,";
    // Skips the header row. The guard goes inside the quotes, as in "'=1,2". A text that already
    // starts with ' gets a second one, while an apostrophe further in, or a blank before the =,
    // adds nothing.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "2,\"'=HYPERLINK(\"\"x\"\")\",'+1,'-Hawks" + rest +
                                                    "'@me\r\n"
                                                    "3,''quoted,O'Neil, =not" +
                                                    rest + "\"'=1,2\"\r\n");
    std::string json;
    writeExport(file, "ALL", ExportFormat::Json,
                [&json](std::string_view bytes) { json += bytes; });
    const nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed[0]["last_name"], "=HYPERLINK(\"x\")");
    EXPECT_EQ(parsed[1]["last_name"], "'quoted");
    EXPECT_EQ(parsed[1]["comments"], "=1,2");
}

// The row writer tests the texts for quotes, guards and bytes that are not their own UTF-8
// many bytes at a time: every byte value at each place of texts of several lengths (shorter
// than, as long as and longer than such a piece, at the field's capacity) gives the row that
// each column's own text and CSV field give.
TEST(PlayerExportRows, EveryByteAtEveryPlaceOfATextGivesItsField) {
    // Builds the expected row the plain way, one column at a time. Numbers are appended without
    // CSV quoting, and the ID, as the first column, gets no comma before it.
    const auto expectedRow = [](const PlayerFigures& figures) {
        std::string row;
        for (const ColumnInfo& info : kExportColumns) {
            if (info.column != ExportColumn::Id) row.push_back(',');
            const std::string text = columnText(figures, info.column);
            if (info.kind == ColumnKind::Text) {
                appendCsvField(row, text);
            } else {
                row += text;
            }
        }
        return row + "\r\n";
    };
    for (const TextField field :
         {TextField::LastName, TextField::FirstName, TextField::Team, TextField::Comments}) {
        const auto capacity = static_cast<std::size_t>(textCapacity(field));
        // 15, 16 and 17 lie on both sides of a 16-byte piece; the capacity, 20 or 80, fills the
        // field to its last byte.
        for (const std::size_t length : {std::size_t{1}, std::size_t{7}, std::size_t{15},
                                         std::size_t{16}, std::size_t{17}, capacity}) {
            if (length > capacity) continue;
            for (std::size_t place = 0; place < length; ++place) {
                for (int byte = 0; byte < 256; ++byte) {
                    RecordBuffer record{};
                    const auto offset = static_cast<std::size_t>(textOffset(field));
                    record[offset] = static_cast<std::uint8_t>(length);
                    // A quote is used past the end because a writer that read beyond the length
                    // would then have to quote the field, and the row would differ.
                    for (std::size_t index = 0; index < capacity; ++index) {
                        // The text, then bytes past it that are not the text's.
                        record[offset + 1 + index] = index < length ? 'a' : '"';
                    }
                    // Over the loop this puts separators, quotes, control bytes and bytes above
                    // 127 at each place, and formula signs at the start, where they need a guard.
                    record[offset + 1 + place] = static_cast<std::uint8_t>(byte);
                    const PlayerFigures figures = playerFigures(7, record);
                    std::string row;
                    appendCsvRow(row, figures);
                    // ASSERT ends the test at the first wrong row; the loops build more than 90000
                    // rows, and a common fault would otherwise flood the output.
                    ASSERT_EQ(row, expectedRow(figures))
                        << "field " << static_cast<int>(field) << " length " << length << " byte "
                        << byte << " at " << place;
                }
            }
        }
    }
}

// A large export reaches its output in pieces of whole rows, none much larger than 64 KiB, so
// that a full file's export is never held whole; together they are the export.
TEST(PlayerExportPieces, ALargeExportArrivesInBoundedPiecesOfWholeRows) {
    test::TempDir dir;
    std::vector<test::PlayerData> players;
    for (int index = 0; index < 3000; ++index) {
        test::PlayerData player =
            test::storedPlayer("PLAYER" + std::to_string(index), "Ann", "Hawks", "A comment");
        // The remainders vary the rows: every fortieth player has no games and so no per-game
        // values.
        player.games = static_cast<std::int16_t>(index % 40);
        player.fgAttempts = static_cast<std::int16_t>(index % 300);
        player.fgMade = static_cast<std::int16_t>(index % 100);
        players.push_back(player);
    }
    test::writeDataFile(dir / kDataFileName, players);
    DataFile file(dir.path());
    file.open(DataFile::Access::ReadShared);
    ASSERT_EQ(file.status(), file_status::Ok);
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Json}) {
        std::vector<std::string> pieces;
        // Each piece is copied into a string of its own, since a string_view does not own its
        // bytes.
        writeExport(file, "ALL", format,
                    [&pieces](std::string_view bytes) { pieces.emplace_back(bytes); });
        std::string whole;
        for (const std::string& piece : pieces) whole += piece;
        std::string atOnce;
        writeExport(file, "ALL", format, [&atOnce](std::string_view bytes) { atOnce += bytes; });
        EXPECT_EQ(whole, atOnce);
        EXPECT_GT(pieces.size(), 3u);
        for (const std::string& piece : pieces) {
            // The extra 1024 bytes leave room for the row that takes a piece past 64 KiB, as rows
            // are not split.
            EXPECT_LE(piece.size(), 64u * 1024 + 1024);
            if (format == ExportFormat::Csv) {
                EXPECT_TRUE(piece.ends_with("\r\n"));
            } else {
                // A JSON piece ends with a whole object, so the comma before the next object opens
                // the following piece. The last piece ends with the closing bracket and a line
                // end.
                EXPECT_TRUE(piece.ends_with("}") || piece.ends_with("]\n"));
            }
        }
    }
}

}  // namespace
}  // namespace bsk
