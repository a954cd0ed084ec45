#include "core/imports/import_engine.h"

#include <gtest/gtest.h>

#include "core/data/data_file.h"
#include "support/data_file_builder.h"

namespace bsk {
namespace {

using test::PlayerData;

std::string fileOf(const std::vector<RecordBuffer>& records) {
    std::string bytes;
    for (const RecordBuffer& record : records) bytes.append(record.begin(), record.end());
    return bytes;
}

std::string fileOf(const std::vector<PlayerData>& players) {
    std::vector<RecordBuffer> records{
        test::controlRecord(static_cast<std::int16_t>(kFirstPlayerRecord + players.size()))};
    for (const PlayerData& player : players) records.push_back(test::playerRecord(player));
    return fileOf(records);
}

RecordBuffer recordOf(const std::string& content, int recordNumber) {
    RecordBuffer buffer{};
    std::copy_n(content.begin() + (recordNumber - 1) * kRecordSize, kRecordSize, buffer.begin());
    return buffer;
}

ImportResult importText(ImportKind kind, std::string_view csv, std::string_view content) {
    const CsvTable table = readCsv(csv);
    EXPECT_FALSE(table.problem) << csv;
    return importRows(kind, table.rows, content);
}

TEST(ImportPlayersTest, NewPlayersAtNextRecordStoredAsTheFormStoresThem) {
    const std::string before = fileOf({PlayerData{.lastName = "FIRST"}});
    const ImportResult result = importText(ImportKind::Players,
                                           "team,last_name,ppg,first_name,comments,fta,ftm,games\n"
                                           "Lakers,M\xC3\xBCller,3.0,Ann,Good hands,4,3,1\n"
                                           ",Bo,,,,,,\n",
                                           before);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().reason;
    ASSERT_EQ(result.content.size(), 4u * kRecordSize);
    EXPECT_EQ(result.content.substr(0, 2 * kRecordSize).substr(kRecordSize),
              before.substr(kRecordSize));
    EXPECT_EQ(recordNumber(recordOf(result.content, 1), kNextRecordField), 5);

    PlayerData expected{.lastName = "M\x81ller" + std::string(14, ' '),
                        .firstName = "Ann" + std::string(17, ' '),
                        .team = "Lakers" + std::string(14, ' '),
                        .comments = "Good hands" + std::string(68, ' '),
                        .games = 1,
                        .ftAttempts = 4,
                        .ftMade = 3};
    EXPECT_EQ(recordOf(result.content, 3), test::playerRecord(expected));
    PlayerData second{.lastName = "Bo" + std::string(18, ' '),
                      .firstName = std::string(20, ' '),
                      .team = std::string(20, ' '),
                      .comments = std::string(78, ' ')};
    EXPECT_EQ(recordOf(result.content, 4), test::playerRecord(second));

    ASSERT_EQ(result.added.size(), 2u);
    EXPECT_EQ(result.added[0].id, 3);
    EXPECT_EQ(result.added[0].lastName, "M\x81ller");
    EXPECT_EQ(result.added[0].firstName, "Ann");
    EXPECT_EQ(result.added[1].id, 4);
}

// A code page 437 character imports as its byte; the picture of a control code is refused, as
// its byte would act on a printer or a terminal.
TEST(ImportPlayersTest, GlyphsImportAsTheBytesButNotThoseOfControlCodes) {
    const ImportResult result =
        importText(ImportKind::Players, "last_name\n\xE2\x95\x90\xC3\xA9\n", "");
    ASSERT_TRUE(result.problems.empty());
    EXPECT_EQ(recordText(recordOf(result.content, 2), TextField::LastName).substr(0, 2),
              "\xCD\x82");
    const ImportResult refused =
        importText(ImportKind::Players, "last_name\nA\xE2\x86\x90\xE2\x98\xBA\n", "");
    EXPECT_EQ(refused.problems,
              (std::vector<ImportProblem>{{2,
                                           "last_name \"A\xE2\x86\x90\xE2\x98\xBA\" holds "
                                           "\"\xE2\x86\x90\", which would be stored as a "
                                           "control code"}}));
    EXPECT_TRUE(refused.content.empty());
}

TEST(ImportPlayersTest, NewFileStartsWithAControlRecord) {
    const ImportResult result = importText(ImportKind::Players, "last_name\nSolo\n", "");
    ASSERT_TRUE(result.problems.empty());
    ASSERT_EQ(result.content.size(), 2u * kRecordSize);
    EXPECT_EQ(recordOf(result.content, 1), test::controlRecord(3));
}

TEST(ImportPlayersTest, NoMoreThanTheFreeRecords) {
    std::string content = fileOf(std::vector<PlayerData>{});
    RecordBuffer control = test::controlRecord(32765);
    content = fileOf({control});
    content.resize(32764u * kRecordSize, '\0');
    const ImportResult fits = importText(ImportKind::Players, "last_name\nA\nB\n", content);
    ASSERT_TRUE(fits.problems.empty());
    EXPECT_EQ(recordNumber(recordOf(fits.content, 1), kNextRecordField), 32767);

    // Refused at the first row past the free records: the rows after it are not read.
    const ImportResult full =
        importText(ImportKind::Players, "last_name\nA\nB\nC\n\nD,too,many\n", content);
    ASSERT_EQ(full.problems.size(), 1u);
    EXPECT_EQ(full.problemCount, 1u);
    EXPECT_EQ(full.problems[0].line, 4);
    EXPECT_EQ(full.problems[0].reason,
              "no free record for this player (the file has 2 free records)");
    EXPECT_TRUE(full.content.empty());
    EXPECT_TRUE(full.added.empty());
}

TEST(ImportGamesTest, RowsAddToTheStoredTotals) {
    const std::string before = fileOf(
        {PlayerData{.lastName = "A", .games = 2, .ftAttempts = 5, .ftMade = 4, .turnovers = 7},
         PlayerData{.lastName = "B"}});
    const ImportResult result = importText(ImportKind::Games,
                                           "id,last_name,fta,ftm,fg2a,fg2m,fg3a,fg3m,oreb,dreb,"
                                           "ast,stl,blk,pf,tov,pts\n"
                                           "2,a,3,1,10,5,4,2,1,2,3,4,5,6,1,17\n"
                                           "2,,1,1,,,,,,,,,,,,\n"
                                           "3,,,,,,,,,,,,,,,\n",
                                           before);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().reason;
    PlayerData a{.lastName = "A",
                 .games = 4,
                 .ftAttempts = 9,
                 .ftMade = 6,
                 .fgAttempts = 10,
                 .fgMade = 5,
                 .threeAttempts = 4,
                 .threeMade = 2,
                 .offRebounds = 1,
                 .assists = 3,
                 .blocks = 5,
                 .steals = 4,
                 .defRebounds = 2,
                 .fouls = 6,
                 .turnovers = 8};
    EXPECT_EQ(recordOf(result.content, 2), test::playerRecord(a));
    EXPECT_EQ(recordOf(result.content, 3),
              test::playerRecord(PlayerData{.lastName = "B", .games = 1}));
    EXPECT_EQ(recordOf(result.content, 1), recordOf(before, 1));
    EXPECT_TRUE(result.added.empty());
}

TEST(ImportGamesTest, GamesColumnGivesTheGamesPlayed) {
    const std::string before = fileOf({PlayerData{.lastName = "A", .games = 2}});
    const ImportResult result = importText(ImportKind::Games, "games,id\n0,2\n3,2\n", before);
    ASSERT_TRUE(result.problems.empty());
    EXPECT_EQ(recordNumber(recordOf(result.content, 2), NumberField::Games), 5);
}

// Each bad input is refused whole, with every problem and its line.
TEST(ImportRefusalTest, BadInputsListTheirProblems) {
    const std::string file =
        fileOf({PlayerData{.lastName = "A", .ftAttempts = 32000}, PlayerData{.lastName = "B"}});
    struct Case {
        ImportKind kind;
        std::string csv;
        std::vector<ImportProblem> problems;
    };
    const ImportKind P = ImportKind::Players;
    const ImportKind G = ImportKind::Games;
    const Case cases[] = {
        {P,
         "last_name,height\nA,2\n",
         {{1, "unknown column \"height\" (not an export column; --ignore height leaves it out)"}}},
        {P,
         "Last Name,Jersey No\nZ,2\n",
         {{1,
           "unknown column \"Jersey No\" (not an export column; --ignore \"Jersey No\" "
           "leaves it out)"}}},
        {P, "first_name\nA\n", {{1, "no last_name column"}}},
        {G, "last_name,ftm\nA,1\n", {{1, "no id column"}}},
        {P, "last_name,team,team\nA,x,y\n", {{1, "column \"team\" appears twice"}}},
        {P,
         "last_name,team\nA\nB,x,y\nC,z\n",
         {{2, "1 fields where the header has 2"}, {3, "3 fields where the header has 2"}}},
        {P,
         "last_name\n\xE2\x82\xAC\n",
         {{2,
           "last_name \"\xE2\x82\xAC\" holds a character without a code page 437 form (and "
           "no ASCII transliteration)"}}},
        {P,
         "last_name,first_name\nA,\tTab\n",
         {{2,
           "first_name \"?Tab\" holds a character without a code page 437 form (and no "
           "ASCII transliteration)"}}},
        {P,
         "last_name\n" + std::string(21, 'x') + "\n",
         {{2, "last_name \"" + std::string(21, 'x') + "\" is longer than 20 characters"}}},
        {P,
         "last_name,comments\nA," + std::string(79, 'c') + "\n",
         {{2, "comments \"" + std::string(30, 'c') + "...\" is longer than 78 characters"}}},
        {P, "last_name,team\n   ,x\n", {{2, "last_name is empty"}}},
        {P,
         "last_name,ftm,fta\nA,-1,2\nB,1.5,2\nC,+1,2\nD,32768,40000\nE, 1,2\n",
         {{2, "ftm \"-1\" is not a whole number from 0 to 32767"},
          {3, "ftm \"1.5\" is not a whole number from 0 to 32767"},
          {4, "ftm \"+1\" is not a whole number from 0 to 32767"},
          {5, "ftm \"32768\" is not a whole number from 0 to 32767"},
          {5, "fta \"40000\" is not a whole number from 0 to 32767"},
          {6, "ftm \" 1\" is not a whole number from 0 to 32767"}}},
        {G,
         "id,games\n2,0000000000000099999\n",
         {{2, "games \"0000000000000099999\" is not a whole number from 0 to 32767"}}},
        {G,
         "id,ftm,fta,fg2m,fg2a,fg3m,fg3a\n2,3,2,1,1,0,0\n2,0,0,2,1,5,4\n",
         {{2, "ftm 3 is more than fta 2"},
          {3, "fg2m 2 is more than fg2a 1"},
          {3, "fg3m 5 is more than fg3a 4"}}},
        {G,
         "id\n1\n0\n4\n\nx\n\"\"\n",
         {{2, "id \"1\" is not a player"},
          {3, "id \"0\" is not a player"},
          {4, "id \"4\" is not a player"},
          {6, "id \"x\" is not a player"}}},
        {G, "id,fta\n2,700\n3,1\n2,67\n2,1\n", {{5, "fta of player 2 would pass 32767"}}},
        {G,
         "id,\x1B[2J\n2,1\n",
         {{1, "unknown column \"?[2J\" (not an export column; --ignore \"?[2J\" leaves it out)"}}},
    };
    for (const Case& c : cases) {
        const ImportResult result = importText(c.kind, c.csv, file);
        EXPECT_EQ(result.problems, c.problems) << c.csv;
        EXPECT_TRUE(result.content.empty()) << c.csv;
        EXPECT_TRUE(result.added.empty()) << c.csv;
    }
}

// A data file that the check finds unsound in its structure takes no import, whatever the rows.
TEST(ImportRefusalTest, AFileOfUnsoundStructureIsRefusedBeforeAnyRow) {
    RecordBuffer renamed = test::controlRecord(2);
    renamed[1] = 'c';
    const std::string passwd =
        "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
        "bin:x:2:2:bin:/bin:/usr/sbin/nologin\nsys:x:3:3:sys:/dev:/usr/sbin/nologin\n"
        "sync:x:4:65534:sync:/bin:/bin/sync\n";
    const std::string unsound[] = {
        std::string(100, '\0'),                      // no whole record
        fileOf({test::controlRecord(1)}),            // NextRecord below 2
        fileOf({test::controlRecord(-3)}),           // NextRecord negative
        fileOf({test::controlRecord(3)}),            // past the records
        fileOf({test::controlRecord(2)}) + "extra",  // not whole records
        fileOf({renamed}),                           // not CONTROL RECORD
        passwd,
    };
    for (const ImportKind kind : {ImportKind::Players, ImportKind::Games}) {
        for (const std::string& content : unsound) {
            const ImportResult result = importText(kind, "last_name,id\nA,2\n", content);
            EXPECT_TRUE(result.unsoundFile) << content.size();
            EXPECT_TRUE(result.content.empty());
            EXPECT_TRUE(result.problems.empty());
            EXPECT_TRUE(result.added.empty());
        }
    }
    // Records past NextRecord - 1 are no fault of the structure: the new player takes the
    // first of them.
    const std::string stray = fileOf({test::controlRecord(2), test::playerRecord({})});
    const ImportResult result = importText(ImportKind::Players, "last_name\nA\n", stray);
    EXPECT_FALSE(result.unsoundFile);
    ASSERT_EQ(result.added.size(), 1u);
    EXPECT_EQ(result.added[0].id, 2);
}

// Every problem is counted, the first ones kept to be listed.
TEST(ImportRefusalTest, ProblemsPastTheListedOnesAreCounted) {
    std::string csv = "id\n";
    for (int i = 0; i < 1000; ++i) csv += "x\n";
    const ImportResult result =
        importText(ImportKind::Games, csv, fileOf({PlayerData{.lastName = "A"}}));
    EXPECT_EQ(result.problemCount, 1000u);
    ASSERT_EQ(result.problems.size(), kMaxListedProblems);
    EXPECT_EQ(result.problems.back(), (ImportProblem{21, "id \"x\" is not a player"}));
}

}  // namespace
}  // namespace bsk
