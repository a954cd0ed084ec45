/*
 * Exercises importRows on CSV text and data file contents held in strings, so no file on disk is
 * read or written. A test builds the bytes of a data file with fileOf, or passes an empty string
 * for a new one, and importText parses the CSV and imports its rows into them. The ImportResult
 * then carries either new content with the players added, or the problems, or a flag that the data
 * file itself is unsound. Refusals are expected to leave both content and added empty, so nothing
 * is imported in part. Record numbers double as player IDs: record 1 is the control record and
 * players start at 2.
 */
#include "core/imports/import_engine.h"

#include <gtest/gtest.h>

#include "core/data/data_file.h"
#include "support/data_file_builder.h"

namespace bsk {
namespace {

using test::padded;
using test::PlayerData;

// Joins the records with nothing between them, so the first element becomes record 1. A caller
// that wants a sound file must therefore put a control record first; the unsound cases use this
// overload to leave it wrong on purpose.
std::string fileOf(const std::vector<RecordBuffer>& records) {
    std::string bytes;
    for (const RecordBuffer& record : records) bytes.append(record.begin(), record.end());
    return bytes;
}

// Puts a control record in front whose next record lies just past the last player. One player
// gives 3: the control record is 1, the player is 2 and 3 is the next to be filled.
std::string fileOf(const std::vector<PlayerData>& players) {
    std::vector<RecordBuffer> records{
        test::controlRecord(static_cast<std::int16_t>(kFirstPlayerRecord + players.size()))};
    for (const PlayerData& player : players) records.push_back(test::playerRecord(player));
    return fileOf(records);
}

// Cuts out one record by its number, counted from 1, so record 2 starts at byte kRecordSize. The
// copy checks no bounds: content has to hold the whole record, which is why callers first assert
// that the import had no problems or that the size is right.
RecordBuffer recordOf(const std::string& content, int recordNumber) {
    RecordBuffer buffer{};
    std::copy_n(content.begin() + (recordNumber - 1) * kRecordSize, kRecordSize, buffer.begin());
    return buffer;
}

// Runs both stages of an import, the CSV reader and then the row import, with the same settings.
// The default settings must take a semicolon file as well as a comma file, as one box score case
// relies on it.
ImportResult importText(ImportKind kind, std::string_view csv, std::string_view content,
                        const ImportSettings& options = {}) {
    const CsvTable table = readCsv(csv, options.separator);
    // A CSV that cannot be parsed is a mistake in the test's own input. This is EXPECT and not
    // ASSERT because googletest's fatal assertions return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_FALSE(table.problem) << csv;
    return importRows(kind, table.rows, content, options);
}

// Flattens the problems to "line: reason" texts, in the order they were reported, so that a
// mismatch prints readably and a test can compare the whole list at once.
std::vector<std::string> reasons(const ImportResult& result) {
    std::vector<std::string> texts;
    for (const ImportProblem& problem : result.problems) {
        texts.push_back(std::to_string(problem.line) + ": " + problem.reason);
    }
    return texts;
}

// The columns are in another order than the record's fields, so they have to be found by name. The
// ppg of 3.0 is not stored but has to agree with the row: 3 free throws made in 1 game.
TEST(ImportPlayersTest, NewPlayersAtNextRecordStoredAsTheFormStoresThem) {
    const std::string before = fileOf({PlayerData{.lastName = "FIRST"}});
    const ImportResult result = importText(ImportKind::Players,
                                           "team,last_name,ppg,first_name,comments,fta,ftm,games\n"
                                           "Lakers,M\xC3\xBCller,3.0,Ann,Good hands,4,3,1\n"
                                           ",Bo,,,,,,\n",
                                           before);
    // The message calls front() on a list that is empty when all is well. That holds only because
    // googletest evaluates the streamed part after the condition has failed.
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().reason;
    ASSERT_EQ(result.content.size(), 4u * kRecordSize);
    // The two substr calls together select record 2, the player who was there before, whose bytes
    // must not change. Record 1 is left out of the comparison since its next record number moves
    // from 3 to 5.
    EXPECT_EQ(result.content.substr(0, 2 * kRecordSize).substr(kRecordSize),
              before.substr(kRecordSize));
    EXPECT_EQ(recordNumber(recordOf(result.content, 1), kNextRecordField), 5);

    // Texts are stored padded with spaces to the full field width, 20 for names and team and 78
    // for comments. The padding is counted in stored bytes: the two UTF-8 bytes of the u with
    // umlaut become the single byte 81, so the name takes 6 and 14 spaces follow.
    PlayerData expected{.lastName = "M\x81ller" + std::string(14, ' '),
                        .firstName = "Ann" + std::string(17, ' '),
                        .team = "Lakers" + std::string(14, ' '),
                        .comments = "Good hands" + std::string(68, ' '),
                        .games = 1,
                        .ftAttempts = 4,
                        .ftMade = 3};
    // Comparing the whole record also covers the fields the CSV does not name, which must come out
    // as the builder's defaults.
    EXPECT_EQ(recordOf(result.content, 3), test::playerRecord(expected));
    // A row with only a last name is enough for a player. Its empty text cells are stored as
    // spaces over the full width, not as zero bytes.
    PlayerData second{.lastName = "Bo" + std::string(18, ' '),
                      .firstName = std::string(20, ' '),
                      .team = std::string(20, ' '),
                      .comments = std::string(78, ' ')};
    EXPECT_EQ(recordOf(result.content, 4), test::playerRecord(second));

    // The added players are listed in the order of the rows, with their names already in code page
    // 437 but without the padding. Each id is the number of the record that was written.
    ASSERT_EQ(result.added.size(), 2u);
    EXPECT_EQ(result.added[0].id, 3);
    EXPECT_EQ(result.added[0].lastName, "M\x81ller");
    EXPECT_EQ(result.added[0].firstName, "Ann");
    EXPECT_EQ(result.added[1].id, 4);
}

// A code page 437 character imports as its byte; the picture of a control code is refused, as
// its byte would act on a printer or a terminal.
TEST(ImportPlayersTest, GlyphsImportAsTheBytesButNotThoseOfControlCodes) {
    // Two characters of five UTF-8 bytes in all shrink to two stored bytes: the double horizontal
    // line to CD and the accented e to 82.
    const ImportResult result =
        importText(ImportKind::Players, "last_name\n\xE2\x95\x90\xC3\xA9\n", "");
    ASSERT_TRUE(result.problems.empty());
    EXPECT_EQ(recordText(recordOf(result.content, 2), TextField::LastName).substr(0, 2),
              "\xCD\x82");
    // The arrow and the smiling face are the pictures of the codes 1B and 01. Only the first of
    // them is named, so a cell with several such characters still gives one problem.
    const ImportResult refused =
        importText(ImportKind::Players, "last_name\nA\xE2\x86\x90\xE2\x98\xBA\n", "");
    EXPECT_EQ(refused.problems,
              (std::vector<ImportProblem>{{2,
                                           "last_name \"A\xE2\x86\x90\xE2\x98\xBA\" holds "
                                           "\"\xE2\x86\x90\", which would be stored as a "
                                           "control code"}}));
    EXPECT_TRUE(refused.content.empty());
}

// Empty content stands for a file that does not exist yet and is not treated as unsound. The
// import supplies the control record itself, puts the player in record 2 and sets the next record
// to 3.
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
    // The size has to agree with the control record: with 32765 as the next record, records 1 to
    // 32764 must be present, or the structure check would refuse the file before any row was
    // tried.
    content.resize(32764u * kRecordSize, '\0');
    // Both rows fit, in records 32765 and 32766. The next record then stands at 32767, the largest
    // value of a signed 16-bit number, so no player can be given record 32767 itself.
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

// A box score row is added to what the record holds instead of replacing it, and two rows of the
// same player both count. For A, free throw attempts go 5 + 3 + 1 = 9 and turnovers 7 + 1 = 8,
// with an empty cell adding nothing. The lower-case name in the first row still matches A, and its
// 17 points are checked as 1 + 2 * 5 + 3 * 2.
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
    // Designated initializers must follow the order in which PlayerData declares its members,
    // which is not the order of the CSV columns. Games rises from 2 to 4 because a row without a
    // games column counts as one game.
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
    // A row with nothing but an ID is still a game played, so B gains one game and no other count.
    EXPECT_EQ(recordOf(result.content, 3),
              test::playerRecord(PlayerData{.lastName = "B", .games = 1}));
    // Adding to totals appends no record, so the control record must stay byte for byte the same.
    EXPECT_EQ(recordOf(result.content, 1), recordOf(before, 1));
    EXPECT_TRUE(result.added.empty());
}

// A games cell replaces the default of one game per row. An explicit 0 is honoured and not taken
// for an empty cell: 2 + 0 + 3 = 5.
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
        // The whole list is compared, so an extra problem, a missing one or another order fails as
        // well. The CSV is printed to tell which case it was.
        EXPECT_EQ(result.problems, c.problems) << c.csv;
        EXPECT_TRUE(result.content.empty()) << c.csv;
        EXPECT_TRUE(result.added.empty()) << c.csv;
    }
}

// A data file that the check finds unsound in its structure takes no import, whatever the rows.
TEST(ImportRefusalTest, AFileOfUnsoundStructureIsRefusedBeforeAnyRow) {
    // With 2 as the next record this would be a sound file without players. Changing one byte
    // leaves the name of the control record as the only thing wrong with it.
    RecordBuffer renamed = test::controlRecord(2);
    renamed[1] = 'c';
    const std::string passwd =
        "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
        "bin:x:2:2:bin:/bin:/usr/sbin/nologin\nsys:x:3:3:sys:/dev:/usr/sbin/nologin\n"
        "sync:x:4:65534:sync:/bin:/bin/sync\n";
    // An empty string is deliberately not among these, since it means a new file and is accepted.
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
            // The header has both last_name and id, so the same text meets the column each kind
            // requires and only the data file can be the cause of the refusal. That refusal is
            // told by the flag alone: no row problem is reported beside it.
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
    // This has to be fatal: back() below must not be called on an empty list.
    ASSERT_EQ(result.problems.size(), kMaxListedProblems);
    EXPECT_EQ(result.problems.back(), (ImportProblem{21, "id \"x\" is not a player"}));
}

// The usual heads of a box score: all field goals with the three-pointers among them, the sums
// and the quotients, each used or checked against the row's counts.
TEST(ImportBoxScoreTest, UsualHeadsGiveTheStoredCounts) {
    const std::string before = fileOf({test::storedPlayer("Okafor", "Grace", "Hawks", "")});
    // The cases fill these members by position, so their order matters: made before attempted, and
    // two-pointers kept apart from three-pointers, as in the stored record.
    struct Stored {
        std::int16_t ftm, fta, fg2m, fg2a, fg3m, fg3a, oreb, dreb, ast, games;
    };
    // Two-pointers are all field goals less the three-pointers: 8 of 15 with 2 of 5 leaves 6 of
    // 10. Without three-pointer columns all of them count as two-pointers. Points follow as 3 + 2
    // * 6 + 3 * 2 = 21. Averages divide by the row's own games, so 19 points in 2 games agree with
    // 9.5. The semicolon case writes decimals with a comma; its ts_pct is 13 / (2 * (10 + 0.44 *
    // 2)), about 0.597. Quotients are compared as rounded in the cell, and empty ones are not
    // checked.
    const struct {
        std::string csv;
        Stored stored;
    } cases[] = {
        {"id,last_name,fgm,fga,fg3m,fg3a,ftm,fta,oreb,dreb,reb,ast,pts\n"
         "2,Okafor,8,15,2,5,3,4,4,6,10,5,21\n",
         {3, 4, 6, 10, 2, 5, 4, 6, 5, 1}},
        {"id,fgm,fga\n2,8,15\n", {0, 0, 8, 15, 0, 0, 0, 0, 0, 1}},
        {"id,fgm,fga,fg2m,fg2a,fg3m,fg3a\n2,8,15,6,10,2,5\n", {0, 0, 6, 10, 2, 5, 0, 0, 0, 1}},
        {"ID,FGM,FGA,FG3A,FG3M\n2,3,4,2,1\n", {0, 0, 2, 2, 1, 2, 0, 0, 0, 1}},
        {"id,games,ftm,fta,ft_pct,fg_pct,fgm,fga,ppg,rpg,apg,oreb,dreb,ast,ast_tov,tov\n"
         "2,2,3,4,0.750,53.3%,8,15,9.5,3.0,2.5,2,4,5,2.50,2\n",
         {3, 4, 8, 15, 0, 0, 2, 4, 5, 2}},
        {"id;ft_pct;ftm;fta;efg_pct;ts_pct;fgm;fga;fg3m;fg3a\n2;0,5;1;2;0,600;0,597;5;10;2;4\n",
         {1, 2, 3, 6, 2, 4, 0, 0, 0, 1}},
        {"id,ft_pct,fta,ftm,fg2_pct,fg3_pct\n2,0.666666666666667,3,2,,\n",
         {2, 3, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        // Each case starts again from the same unchanged content, so the counts of one never add
        // to those of the next.
        const ImportResult result = importText(ImportKind::Games, c.csv, before);
        ASSERT_TRUE(result.problems.empty()) << c.csv << reasons(result).front();
        const RecordBuffer record = recordOf(result.content, 2);
        const Stored& s = c.stored;
        EXPECT_EQ(recordNumber(record, NumberField::FTMade), s.ftm) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::FTAttempts), s.fta) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::FGMade), s.fg2m) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::FGAttempts), s.fg2a) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::ThreeMade), s.fg3m) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::ThreeAttempts), s.fg3a) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::OffRebounds), s.oreb) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::DefRebounds), s.dreb) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::Assists), s.ast) << c.csv;
        EXPECT_EQ(recordNumber(record, NumberField::Games), s.games) << c.csv;
    }
}

// A derived column that does not follow from the row's counts is refused, saying what it should
// be; one that cannot be split into counts is refused at the header.
TEST(ImportBoxScoreTest, DerivedColumnsThatDisagreeAreRefused) {
    // The IDs are 2 for Okafor, 3 for O'Brien and 4 for the third player, whose name is held here
    // in code page 437 while the messages below give it in UTF-8.
    const std::string before = fileOf({test::storedPlayer("Okafor", "Grace", "Hawks", ""),
                                       test::storedPlayer("O'Brien", "Ann", "Hawks", ""),
                                       test::storedPlayer("M\x81ller", "Lena", "Lions", "")});
    // The figure in brackets is what the row's counts give: 1 + 2 * 2 + 3 * 3 = 14 points, or 3 /
    // (2 * 0.44 * 4) = 0.852. Empty counts are taken as 0, and a row without games as one game,
    // which is why a ppg of 3 passes. Unreadable field goal cells keep the rest of their row from
    // being checked: the bad reb is reported only in the case where it stands alone. A quotient
    // whose divisor is 0 has no value, so even 0.000 is refused.
    const struct {
        ImportKind kind;
        std::string csv;
        std::vector<std::string> problems;
    } cases[] = {
        // The box score of a new user: rebounds without their split.
        {ImportKind::Games,
         "id,last_name,fgm,fga,fg3m,fg3a,ftm,fta,reb,ast,pts\n2,Smith,8,15,2,5,3,4,10,5,21\n",
         {"1: reb needs oreb and dreb"}},
        {ImportKind::Games, "id,oreb,dreb,reb\n2,,,10\n", {"2: reb 10 is not oreb + dreb (0)"}},
        {ImportKind::Games,
         "id,ftm,fta,fg2m,fg2a,fg3m,fg3a,pts\n2,1,1,2,2,3,3,21\n",
         {"2: pts 21 is not ftm + 2 fg2m + 3 fg3m (14)"}},
        {ImportKind::Games,
         "id,fgm,fga,fg3m,fg3a\n2,1,5,2,2\n2,5,6,1,3\n",
         {"2: fgm 1 is less than fg3m 2 (fgm counts all field goals, three-pointers among them)",
          "3: fg2m 4 is more than fg2a 3"}},
        {ImportKind::Games,
         "id,fgm,fga,fg2m,fg2a,fg3m,fg3a\n2,8,10,6,7,1,3\n",
         {"2: fgm 8 is not fg2m + fg3m (7)"}},
        {ImportKind::Games,
         "id,fgm,fga,reb,oreb,dreb\n2,x,1.5,+1,0,1\n",
         {"2: fgm \"x\" is not a whole number", "2: fga \"1.5\" is not a whole number"}},
        {ImportKind::Games,
         "id,reb,oreb,dreb\n2,+1,0,1\n",
         {"2: reb \"+1\" is not a whole number"}},
        {ImportKind::Games,
         "id,ftm,fta,ft_pct,ppg,ts_pct\n2,3,4,0.700,3,0.1\n",
         {"2: ft_pct 0.700 is not ftm / fta (0.750)",
          "2: ts_pct 0.1 is not pts / (2 (fga + 0.44 fta)) (0.852)"}},
        {ImportKind::Games,
         "id,fta,ft_pct,fg_pct\n2,0,0.000,#DIV/0!\n",
         {"2: ft_pct 0.000 is not ftm / fta (none: fta is 0; leave the cell empty)",
          "2: fg_pct \"#DIV/0!\" is not a decimal number (such as 0.750)"}},
        {ImportKind::Players,
         "last_name,games,ftm,fta,ppg,comments\nA,2,5,5,2.4,x\n",
         {"2: ppg 2.4 is not pts / games (2.5)"}},
        // The names of a box score are those of the player of its ID.
        {ImportKind::Games,
         "id,last_name\n3,M\xC3\xBCller\n3,o'brien  \n2,Okafor\n",
         {"2: ID 3 is O'Brien, not M\xC3\xBCller"}},
        {ImportKind::Games,
         "id,first_name,last_name,team\n4,Lena,mÜller,Hawks\n",
         {"2: ID 4 is M\xC3\xBCller, Lena of Lions, not m\xC3\x9Cller, Lena of Hawks"}},
        {ImportKind::Games,
         "id,comments\n2,good game\n",
         {"1: import games keeps no comments (--ignore comments leaves them out)"}},
    };
    for (const auto& c : cases) {
        const ImportResult result = importText(c.kind, c.csv, before);
        EXPECT_EQ(reasons(result), c.problems) << c.csv;
        EXPECT_TRUE(result.content.empty()) << c.csv;
    }
}

// Spreadsheets often save trailing empty columns and rows. Rows of nothing but commas are skipped
// and take no record, so the two players get 2 and 3 and the next record is 4. Header names match
// without regard to case or the space in "Last Name", and the ignored name "jersey" also covers
// "Jersey".
TEST(ImportSpreadsheetTest, EmptyRowsIgnoredColumnsAndUnnamedOnes) {
    const ImportResult result = importText(ImportKind::Players,
                                           "Last Name,First Name,Team,Jersey,,\r\n"
                                           "Okafor,Grace,Hawks,7,,\r\n"
                                           ",,,,,\r\n"
                                           "Lindqvist,Maja,Hawks,9,,\r\n"
                                           ",,,,,\r\n"
                                           ",,,,,\r\n",
                                           "", {.ignored = {"jersey"}});
    ASSERT_TRUE(result.problems.empty()) << reasons(result).front();
    ASSERT_EQ(result.added.size(), 2u);
    EXPECT_EQ(result.added[1].lastName, "Lindqvist");
    EXPECT_EQ(recordNumber(recordOf(result.content, 1), kNextRecordField), 4);

    const ImportResult refused = importText(ImportKind::Players, "last_name,\nA,\nB,x\n,\n", "");
    EXPECT_EQ(reasons(refused),
              (std::vector<std::string>{"3: field 2 holds \"x\" under a header cell without a "
                                        "name; name the column or --ignore \"\" leaves it out"}));
}

TEST(ImportSpreadsheetTest, DuplicateRosterRowsAreRefusedUnlessAgain) {
    const std::string before = fileOf({test::storedPlayer("Okafor", "Grace", "Hawks", "")});
    const std::string csv =
        "last_name,first_name,team\nOKAFOR,grace,Hawks  \nNovak,Ivana,\nnovak,ivana,\n"
        "Okafor,Grace,Lions\n";
    const ImportResult refused = importText(ImportKind::Players, csv, before);
    EXPECT_EQ(reasons(refused),
              (std::vector<std::string>{
                  "2: OKAFOR, grace of Hawks is already on file as ID 2; --again imports the row "
                  "all the same",
                  "4: novak, ivana is already line 3 of this file (ID 4); --again imports the row "
                  "all the same"}));
    const ImportResult again = importText(ImportKind::Players, csv, before, {.again = true});
    ASSERT_TRUE(again.problems.empty());
    EXPECT_EQ(again.added.size(), 4u);
}

// An id in a roster never decides where a player is stored; the rows take 3, 4, 5 and 6 in turn.
// The given id is kept in fileId only when it differs from the new one, and it need not be a
// number. An empty cell leaves fileId unset.
TEST(ImportSpreadsheetTest, ARostersIdIsNamedWhenItIsNotTheIdGiven) {
    const ImportResult result =
        importText(ImportKind::Players, "id,last_name\n7,Okafor\n3,Novak\n,Adeyemi\nx,Brennan\n",
                   fileOf({PlayerData{.lastName = "A"}}));
    ASSERT_TRUE(result.problems.empty());
    ASSERT_EQ(result.added.size(), 4u);
    EXPECT_EQ(result.added[0].fileId, "7");
    EXPECT_EQ(result.added[1].id, 4);
    EXPECT_EQ(result.added[1].fileId, "3");
    EXPECT_EQ(result.added[2].fileId, std::nullopt);
    EXPECT_EQ(result.added[3].fileId, "x");
    // In a new file the first player gets ID 2, which is what the row says, so there is nothing to
    // report. The checked at() makes an empty list fail the test with an exception.
    const ImportResult same = importText(ImportKind::Players, "id,last_name\n2,Okafor\n", "");
    EXPECT_EQ(same.added.at(0).fileId, std::nullopt);
}

TEST(ImportSpreadsheetTest, TextsWithoutACodePage437FormWithAndWithoutTransliteration) {
    const std::string csv =
        "last_name,first_name,team\n"
        "Nguy\xE1\xBB\x85n,Th\xE1\xBA\xA3o,Hawks\n"
        "M\xC3\xBCller,\xC5\x81ukasz,\n"
        "Ne\xCC\x81ri,Anna,\n";  // e and a combining acute: é once composed
    const ImportResult refused = importText(ImportKind::Players, csv, "");
    EXPECT_EQ(reasons(refused),
              (std::vector<std::string>{
                  "2: last_name \"Nguy\xE1\xBB\x85n\" holds a character without a code page 437 "
                  "form (--transliterate stores it as \"Nguyen\")",
                  "2: first_name \"Th\xE1\xBA\xA3o\" holds a character without a code page 437 "
                  "form (--transliterate stores it as \"Thao\")",
                  "3: first_name \"\xC5\x81ukasz\" holds a character without a code page 437 "
                  "form (--transliterate stores it as \"Lukasz\")",
                  "4: last_name \"Ne\xCC\x81ri\" holds a character without a code page 437 form "
                  "(--transliterate stores it as \"N\xC3\xA9ri\")"}));

    const ImportResult result = importText(ImportKind::Players, csv, "", {.transliterate = true});
    ASSERT_TRUE(result.problems.empty()) << reasons(result).front();
    EXPECT_EQ(recordText(recordOf(result.content, 2), TextField::LastName), padded("Nguyen", 20));
    EXPECT_EQ(recordText(recordOf(result.content, 3), TextField::LastName),
              padded("M\x81ller", 20));
    EXPECT_EQ(recordText(recordOf(result.content, 3), TextField::FirstName), padded("Lukasz", 20));
    EXPECT_EQ(recordText(recordOf(result.content, 4), TextField::LastName), padded("N\x82ri", 20));
    // A changed text is no longer a problem but must not pass unmentioned, so it comes back as a
    // note with its line. Notes quote the new text in UTF-8, although the record holds code page
    // 437 bytes.
    std::vector<std::string> notes;
    for (const ImportProblem& note : result.notes) {
        notes.push_back(std::to_string(note.line) + ": " + note.reason);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "2: last_name \"Nguy\xE1\xBB\x85n\" stored as \"Nguyen\"",
                         "2: first_name \"Th\xE1\xBA\xA3o\" stored as \"Thao\"",
                         "3: first_name \"\xC5\x81ukasz\" stored as \"Lukasz\"",
                         "4: last_name \"Ne\xCC\x81ri\" stored as \"N\xC3\xA9ri\""}));

    // The setting cannot help a character that has neither form. The row is still refused, and the
    // message no longer offers the option.
    const ImportResult none =
        importText(ImportKind::Players, "last_name\n\xE6\x9D\x8E\n", "", {.transliterate = true});
    EXPECT_EQ(reasons(none), (std::vector<std::string>{
                                 "2: last_name \"\xE6\x9D\x8E\" holds a character without a code "
                                 "page 437 form or an ASCII transliteration"}));
}

// The leading ' that the export puts before a formula-like text is taken away again.
TEST(ImportSpreadsheetTest, TheExportsFormulaGuardIsTakenAway) {
    // One leading apostrophe is dropped when =, +, -, @ or another apostrophe follows it. So two
    // apostrophes become one, and a text that really began with an apostrophe survives the round
    // trip. Before an ordinary letter, as in 'plain, the apostrophe belongs to the text and stays.
    const ImportResult result = importText(ImportKind::Players,
                                           "last_name,first_name,team,comments\n"
                                           "\"'=HYPERLINK(\"\"x\"\")\",'+1,'-,'@me\n"
                                           "''quoted,'plain,'',''=\n",
                                           "");
    ASSERT_TRUE(result.problems.empty()) << reasons(result).front();
    // Control record and two players. It is asserted before recordOf reads records 2 and 3.
    ASSERT_EQ(result.content.size(), 3u * kRecordSize);
    const RecordBuffer first = recordOf(result.content, 2);
    EXPECT_EQ(recordText(first, TextField::LastName), padded("=HYPERLINK(\"x\")", 20));
    EXPECT_EQ(recordText(first, TextField::FirstName), padded("+1", 20));
    EXPECT_EQ(recordText(first, TextField::Team), padded("-", 20));
    EXPECT_EQ(recordText(first, TextField::Comments), padded("@me", 78));
    const RecordBuffer second = recordOf(result.content, 3);
    EXPECT_EQ(recordText(second, TextField::LastName), padded("'quoted", 20));
    EXPECT_EQ(recordText(second, TextField::FirstName), padded("'plain", 20));
    EXPECT_EQ(recordText(second, TextField::Team), padded("'", 20));
    EXPECT_EQ(recordText(second, TextField::Comments), padded("'=", 78));
}

}  // namespace
}  // namespace bsk
