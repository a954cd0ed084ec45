// The import jobs of the built program: the sample roster and games imported and then seen
// on the Display screen, on the Team Selection Screen and in a report; bad input refused with
// the data file untouched; the lock of a running full-screen copy; the backup; and the data
// file whole (and clean by check) after a kill at any moment, a full disk and failing writes and
// renames.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/data/backup_file.h"
#include "core/imports/csv_reader.h"
#include "core/imports/import_engine.h"
#include "fault_tools.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecord = static_cast<std::size_t>(kRecordSize);

using test::padded;

fs::path sample(const char* name) {
    return fs::path(BSKTBALL_SOURCE_DIR) / "samples" / name;
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

ProgramRun importRun(const fs::path& directory, const char* kind, const fs::path& file) {
    return {{"-C", directory.string(), "import", kind, file.string()}, directory};
}

// The same box score once more (the game log refuses it without --again).
ProgramRun importAgainRun(const fs::path& directory, const fs::path& file) {
    ProgramRun run = importRun(directory, "games", file);
    run.arguments.push_back("--again");
    return run;
}

// The line an import of games prints: the game's number, today's date, players and points.
bool isGameLine(const std::string& out) {
    static const std::regex line(
        "game [0-9]+: [0-9]{4}-[0-9]{2}-[0-9]{2}, [0-9]+ players, [0-9]+ points\n");
    return std::regex_match(out, line);
}

ProgramResult runImport(const fs::path& directory, const char* kind, const fs::path& file) {
    return runProgram(importRun(directory, kind, file));
}

// An import run with its address space limited to limitBytes (prlimit), and its peak memory
// (ru_maxrss, in kilobytes) as GNU time reports it.
struct LimitedImport {
    ProgramResult result;
    long peakKilobytes = 0;
};

LimitedImport runLimitedImport(const fs::path& directory, const char* kind, const fs::path& file,
                               std::size_t limitBytes) {
    const fs::path peak = directory / "peak.txt";
    ProgramRun run = importRun(directory, kind, file);
    run.launcher = {"/usr/bin/time", "-f", "%M", "-o", peak.string()};
    if (kMemoryLimitsWork) {
        run.launcher.insert(run.launcher.begin(),
                            {"prlimit", "--as=" + std::to_string(limitBytes), "--"});
    }
    LimitedImport limited{runProgram(run)};
    std::ifstream(peak) >> limited.peakKilobytes;
    fs::remove(peak);
    return limited;
}

class ImportsEndToEnd : public ::testing::Test {
  protected:
    fs::path data() const { return dir / "BSKTBALL.DAT"; }
    fs::path backup() const { return dir / kBackupFileName; }

    // The sample roster and both games imported into a new file.
    void importSamples() {
        const ProgramResult roster = runImport(dir.path(), "players", sample("roster.csv"));
        ASSERT_EQ(roster.status, 0) << roster.err;
        EXPECT_EQ(roster.err, "");
        EXPECT_EQ(roster.out,
                  "ID 2: Okafor, Grace\n"
                  "ID 3: Lindqvist, Maja\n"
                  "ID 4: Moreno, Lucía\n"
                  "ID 5: Brennan, Kate\n"
                  "ID 6: Adeyemi, Tola\n"
                  "ID 7: Novak, Ivana\n"
                  "ID 8: Takahashi, Emi\n"
                  "ID 9: O'Neil, Siobhán\n"
                  "8 players added\n");
        for (const auto& [game, done] : {std::pair{"game-1.csv", "8 players, 95 points\n"},
                                         std::pair{"game-2.csv", "7 players, 95 points\n"}}) {
            const ProgramResult games = runImport(dir.path(), "games", sample(game));
            ASSERT_EQ(games.status, 0) << games.err;
            EXPECT_TRUE(isGameLine(games.out) && games.out.ends_with(std::string(", ") + done))
                << games.out;
            EXPECT_EQ(games.err, "");
        }
    }

    test::TempDir dir;
};

TEST_F(ImportsEndToEnd, SamplesStoredAsTypedShownOnDisplayAndSelectedByTeamForAReport) {
    ASSERT_NO_FATAL_FAILURE(importSamples());
    writeText(dir / "eagles.csv", "last_name,team\nStranger,Eagles\n");
    const ProgramResult other = runImport(dir.path(), "players", dir / "eagles.csv");
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(other.out, "ID 10: Stranger\n1 player added\n");

    const std::vector<RecordBuffer> records = test::readRecords(data());
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0], test::controlRecord(11));
    test::PlayerData okafor =
        test::storedPlayer("Okafor", "Grace", "Riverside Hawks", "Point guard; captain");
    okafor.games = 2;
    okafor.ftMade = 10;
    okafor.ftAttempts = 11;
    okafor.fgMade = 7;
    okafor.fgAttempts = 17;
    okafor.threeMade = 3;
    okafor.threeAttempts = 11;
    okafor.offRebounds = 1;
    okafor.defRebounds = 7;
    okafor.assists = 16;
    okafor.steals = 5;
    okafor.blocks = 0;
    okafor.fouls = 5;
    okafor.turnovers = 7;
    EXPECT_EQ(records[1], test::playerRecord(okafor));
    // Moreno's u acute is the code page 437 byte 0xA3; Takahashi played one game only.
    EXPECT_EQ(recordText(records[3], TextField::FirstName), padded("Luc\xA1"
                                                                   "a",
                                                                   20));
    EXPECT_EQ(recordNumber(records[7], NumberField::Games), 1);
    EXPECT_EQ(recordNumber(records[9], NumberField::Games), 0);

    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, 9)) << session.screen();
    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitForTextAt(2, 35, "ID Screen")) << session.screen();
    session.typeText("4");
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(3, 11, "Moreno")) << session.screen();
    const std::vector<std::string> rows = session.lines();
    EXPECT_EQ(textFrom(rowOf(rows, 3), 39, 5), "Lucía") << session.screen();
    EXPECT_EQ(textFrom(rowOf(rows, 4), 6, 15), "Riverside Hawks") << session.screen();
    EXPECT_EQ(textFrom(rowOf(rows, 4), 39, 5), "    2") << session.screen();
    EXPECT_EQ(textFrom(rowOf(rows, 7), 18, 5), "    5") << session.screen();  // FT made
    EXPECT_EQ(textFrom(rowOf(rows, 7), 28, 5), "    6") << session.screen();  // FT attempts
    EXPECT_EQ(textFrom(rowOf(rows, 22), 2, 13), "Small forward") << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 9)) << session.screen();

    // The imported team, typed on the Team Selection Screen, selects the imported players.
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitForTextAt(2, 29, "Team Selection Screen")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(12, 47, "PRN:")) << session.screen();
    session.sendKeys({"C-End"});
    session.typeText("Riverside Hawks");
    session.sendKeys({"Tab", "C-End"});
    session.typeText("hawks.txt");
    ASSERT_TRUE(session.waitForTextAt(12, 47, "hawks.txt")) << session.screen();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 9)) << session.screen();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();

    const std::string report = test::fileText(dir / "hawks.txt");
    EXPECT_NE(report.find("Offensive Statistics for: Riverside Hawks     "), std::string::npos)
        << report;
    EXPECT_NE(report.find("Okafor          G.  11  10 0.909  17   7 0.412  11   3 0.273   1  16"),
              std::string::npos)
        << report;
    for (const char* name :
         {"Lindqvist", "Moreno", "Brennan", "Adeyemi", "Novak", "Takahashi", "O'Neil"}) {
        EXPECT_NE(report.find(name), std::string::npos) << name << "\n" << report;
    }
    EXPECT_EQ(report.find("Stranger"), std::string::npos) << report;
}

TEST_F(ImportsEndToEnd, BadInputIsRefusedWholeWithItsLinesAndTheFilesUntouched) {
    ASSERT_NO_FATAL_FAILURE(importSamples());
    const std::string before = test::fileText(data());
    const std::string backupBefore = test::fileText(backup());
    ASSERT_FALSE(backupBefore.empty());
    fs::create_directory(dir / "folder.csv");
    const struct {
        const char* kind;
        const char* name;
        std::string text;                   // nothing written for "missing.csv" and "folder.csv"
        std::vector<std::string> problems;  // after "FILE:"; the summary follows
        bool summary;
    } cases[] = {
        {"games",
         "columns.csv",
         "id,minutes,ftm\n2,30,1\n",
         {"1: unknown column \"minutes\" (not an export column; --ignore minutes leaves it out)"},
         true},
        {"games", "noid.csv", "last_name,ftm,fta\nOkafor,1,1\n", {"1: no id column"}, true},
        {"players", "nolast.csv", "first_name\nAnn\n", {"1: no last_name column"}, true},
        {"games",
         "ids.csv",
         "id,ftm,fta\n2,1,1\n10,1,1\n1,0,0\nabc,0,0\n",
         {"3: id \"10\" is not a player", "4: id \"1\" is not a player",
          "5: id \"abc\" is not a player"},
         true},
        {"games",
         "counts.csv",
         "id,ast,stl\n2,-1,0\n3,2.5,0\n4,4,32768\n",
         {"2: ast \"-1\" is not a whole number from 0 to 32767",
          "3: ast \"2.5\" is not a whole number from 0 to 32767",
          "4: stl \"32768\" is not a whole number from 0 to 32767"},
         true},
        {"games",
         "made.csv",
         "id,fg3m,fg3a\n2,1,1\n3,4,3\n",
         {"3: fg3m 4 is more than fg3a 3"},
         true},
        {"games",
         "total.csv",
         "id,ast\n2,32000\n2,767\n",
         {"3: ast of player 2 would pass 32767"},
         true},
        {"players",
         "long.csv",
         "last_name\nAbcdefghijklmnopqrstu\n",
         {"2: last_name \"Abcdefghijklmnopqrstu\" is longer than 20 characters"},
         true},
        {"players",
         "euro.csv",
         "last_name,team\nEuro,\xE2\x82\xAC Stars\n",
         {"2: team \"\xE2\x82\xAC Stars\" holds a character without a code page 437 form (and "
          "no ASCII transliteration)"},
         true},
        {"players", "latin1.csv", "last_name\nM\xFCller\n", {"2: not UTF-8 text"}, false},
        {"games",
         "quote.csv",
         "id,ftm\n2,\"1\n",
         {"2: not CSV (a quote out of place or never closed)"},
         false},
        {"games", "width.csv", "id,ftm,fta\n2,1\n", {"2: 2 fields where the header has 3"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        writeText(file, c.text);
        const ProgramResult result = runImport(dir.path(), c.kind, file);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        std::string expected;
        for (const std::string& problem : c.problems)
            expected += file.string() + ":" + problem + "\n";
        if (c.summary) {
            expected += "bsktball: " + file.string() + ": nothing imported (" +
                        std::to_string(c.problems.size()) +
                        (c.problems.size() == 1 ? " problem)\n" : " problems)\n");
        }
        EXPECT_EQ(result.err, expected);
        EXPECT_TRUE(test::fileText(data()) == before);
        EXPECT_TRUE(test::fileText(backup()) == backupBefore);
    }
    for (const char* name : {"missing.csv", "folder.csv"}) {
        const ProgramResult result = runImport(dir.path(), "games", dir / name);
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_TRUE(result.err.starts_with("bsktball: " + (dir / name).string() + ": "))
            << result.err;
        EXPECT_TRUE(test::fileText(data()) == before) << name;
    }
}

// A roster and a box score as spreadsheets save them: a byte-order mark, CR LF, quoted fields,
// semicolons or tabs, heads in words, an extra column and the empty rows below the last.
TEST_F(ImportsEndToEnd, RostersAndBoxScoresAsSpreadsheetsSaveThem) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    } rosters[] = {
        {"calc.csv",
         "\xEF\xBB\xBFLast Name;First Name;Team;Jersey\r\n"
         "Okafor;Grace;\"Lincoln Lions\";7\r\n"
         "\"O'Brien; Jr.\";Ann;Lincoln Lions;12\r\n"
         ";;;\r\n;;;\r\n",
         {"--ignore", "jersey"}},
        {"excel.csv",
         "\xEF\xBB\xBFLAST_NAME,first-name,TEAM,Comments\r\n"
         "M\xC3\xBCller,\"Lena\",Lincoln Lions,\"Guard, left-handed\"\r\n"
         ",,,\r\n",
         {}},
        {"tabs.txt", "last_name\tteam\r\nNovak\tLincoln Lions\r\n\t\r\n", {}},
    };
    std::string out;
    for (const auto& roster : rosters) {
        SCOPED_TRACE(roster.name);
        writeText(dir / roster.name, roster.text);
        ProgramRun run = importRun(dir.path(), "players", dir / roster.name);
        run.arguments.insert(run.arguments.end(), roster.options.begin(), roster.options.end());
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        out += result.out;
    }
    EXPECT_EQ(out,
              "ID 2: Okafor, Grace\nID 3: O'Brien; Jr., Ann\n2 players added\n"
              "ID 4: M\xC3\xBCller, Lena\n1 player added\n"
              "ID 5: Novak\n1 player added\n");
    const std::vector<RecordBuffer> records = test::readRecords(data());
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3], test::playerRecord(test::storedPlayer(
                              "M\x81ller", "Lena", "Lincoln Lions", "Guard, left-handed")));

    // The box score of a spreadsheet, with the usual heads, semicolons and an empty last row.
    writeText(dir / "game.csv",
              "ID;Last Name;FGM;FGA;FG3M;FG3A;FTM;FTA;OREB;DREB;REB;AST;PTS;FG_PCT\r\n"
              "2;Okafor;8;15;2;5;3;4;4;6;10;5;21;0,533\r\n"
              "3;\"o'brien; jr.\";1;1;0;0;0;0;0;1;1;0;2;100%\r\n"
              ";;;;;;;;;;;;;\r\n");
    const ProgramResult game = runImport(dir.path(), "games", dir / "game.csv");
    EXPECT_EQ(game.status, 0) << game.err;
    EXPECT_TRUE(isGameLine(game.out) && game.out.ends_with(", 2 players, 23 points\n")) << game.out;
    test::PlayerData okafor = test::storedPlayer("Okafor", "Grace", "Lincoln Lions", "");
    okafor.games = 1;
    okafor.fgMade = 6;
    okafor.fgAttempts = 10;
    okafor.threeMade = 2;
    okafor.threeAttempts = 5;
    okafor.ftMade = 3;
    okafor.ftAttempts = 4;
    okafor.offRebounds = 4;
    okafor.defRebounds = 6;
    okafor.assists = 5;
    EXPECT_EQ(test::readRecords(data())[1], test::playerRecord(okafor));
}

// Each refusal of a spreadsheet's file says what to give instead.
TEST_F(ImportsEndToEnd, SpreadsheetRefusalsSayWhatToGiveInstead) {
    writeText(dir / "roster.csv",
              "last_name,first_name,team\nOkafor,Grace,Lincoln Lions\nO'Brien,Ann,Lincoln Lions\n");
    ASSERT_EQ(runImport(dir.path(), "players", dir / "roster.csv").status, 0);
    const std::string before = test::fileText(data());
    const struct {
        const char* kind;
        std::string text;
        std::vector<std::string> options;
        std::vector<std::string> problems;  // after "FILE:"
    } cases[] = {
        {"players",
         "last_name,first_name,team\nOkafor,Grace,Lincoln Lions\n",
         {},
         {"2: Okafor, Grace of Lincoln Lions is already on file as ID 2; --again imports the "
          "row all the same"}},
        {"players",
         "last_name,jersey\nNovak,9\n",
         {},
         {"1: unknown column \"jersey\" (not an export column; --ignore jersey leaves it out)"}},
        {"players",
         "last_name;team\nNovak;x\n",
         {"--separator", ","},
         {"1: unknown column \"last_name;team\": the columns are separated by \",\" here; "
          "--separator semicolon reads them",
          "1: no last_name column"}},
        {"players",
         "last_name,first_name;team\nA,b;c\n",
         {},
         {"1: the header line holds more than one separator (\",\" and \";\"); --separator "
          "names the one between the columns"}},
        {"players",
         "last_name\nNguy\xE1\xBB\x85n\n",
         {},
         {"2: last_name \"Nguy\xE1\xBB\x85n\" holds a character without a code page 437 form "
          "(--transliterate stores it as \"Nguyen\")"}},
        {"players", "id,last_name\n7,Novak\n", {"--separator", "|"}, {}},
        {"games",
         "id,last_name,fgm,fga,fg3m,fg3a,ftm,fta,reb,ast,pts\n2,Smith,8,15,2,5,3,4,10,5,21\n",
         {},
         {"1: reb needs oreb and dreb"}},
        {"games",
         "id,last_name,fgm,fga,fg3m,fg3a,ftm,fta,ast,pts\n2,Smith,8,15,2,5,3,4,5,21\n",
         {},
         {"2: ID 2 is Okafor, not Smith"}},
        {"games",
         "id,oreb,dreb,reb,ftm,fta,pts\n3,0,0,10,1,1,2\n",
         {},
         {"2: reb 10 is not oreb + dreb (0)", "2: pts 2 is not ftm + 2 fg2m + 3 fg3m (1)"}},
        {"games", "id,ftm,fta,ft_pct\n3,1,2,0.6\n", {}, {"2: ft_pct 0.6 is not ftm / fta (0.500)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(dir / "in.csv", c.text);
        ProgramRun run = importRun(dir.path(), c.kind, dir / "in.csv");
        run.arguments.insert(run.arguments.end(), c.options.begin(), c.options.end());
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.out, "");
        if (c.problems.empty()) {  // a usage error
            EXPECT_EQ(result.status, 2);
        } else {
            EXPECT_EQ(result.status, 1);
            std::string expected;
            for (const std::string& problem : c.problems) {
                expected += (dir / "in.csv").string() + ":" + problem + "\n";
            }
            // A problem of the reading itself ends it: no count follows.
            if (!c.problems.front().starts_with("1: the header line holds")) {
                expected += "bsktball: " + (dir / "in.csv").string() + ": nothing imported (" +
                            std::to_string(c.problems.size()) +
                            (c.problems.size() == 1 ? " problem)\n" : " problems)\n");
            }
            EXPECT_EQ(result.err, expected);
        }
        EXPECT_TRUE(test::fileText(data()) == before);
    }

    // The way forward each message names.
    writeText(dir / "again.csv", "last_name,first_name,team\nOkafor,Grace,Lincoln Lions\n");
    ProgramRun again = importRun(dir.path(), "players", dir / "again.csv");
    again.arguments.push_back("--again");
    EXPECT_EQ(runProgram(again).out, "ID 4: Okafor, Grace\n1 player added\n");
    writeText(dir / "names.csv", "last_name,first_name\nNguy\xE1\xBB\x85n,\xC5\x81ukasz\n");
    ProgramRun transliterated = importRun(dir.path(), "players", dir / "names.csv");
    transliterated.arguments.push_back("--transliterate");
    const ProgramResult names = runProgram(transliterated);
    EXPECT_EQ(names.status, 0) << names.err;
    EXPECT_EQ(names.out, "ID 5: Nguyen, Lukasz\n1 player added\n");
    const std::string file = (dir / "names.csv").string();
    EXPECT_EQ(names.err, file + ":2: last_name \"Nguy\xE1\xBB\x85n\" stored as \"Nguyen\"\n" +
                             file + ":2: first_name \"\xC5\x81ukasz\" stored as \"Lukasz\"\n");
    writeText(dir / "ids.csv", "id,last_name\n7,Novak\n");
    EXPECT_EQ(runImport(dir.path(), "players", dir / "ids.csv").out,
              "ID 6: Novak (id 7 in the file)\n1 player added\n");
}

// Texts that a spreadsheet would run as formulas are exported with a leading ', and the export
// imports back to the same bytes.
TEST_F(ImportsEndToEnd, AnExportWithFormulaLikeTextsImportsBackToTheSameBytes) {
    test::PlayerData first =
        test::storedPlayer("=HYPERLINK(\"x\")", "+1", "-Hawks", "@sum; 'quoted' \x82");
    first.games = 3;
    first.ftMade = 4;
    first.ftAttempts = 7;
    first.fgMade = 5;
    first.fgAttempts = 9;
    first.threeMade = 1;
    first.threeAttempts = 3;
    first.offRebounds = 2;
    first.defRebounds = 5;
    first.assists = 4;
    first.turnovers = 3;
    const std::vector<test::PlayerData> players{
        first, test::storedPlayer("'Neill", "'=", "", ""),
        test::storedPlayer("Plain", "Ann", "Lincoln Lions", "Comma, and \"quotes\"")};
    test::writeDataFile(data(), players);
    const ProgramResult exported = runProgram({{"export", "--output", "season.csv"}, dir.path()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string csv = test::fileText(dir / "season.csv");
    EXPECT_NE(csv.find("\r\n2,\"'=HYPERLINK(\"\"x\"\")\",'+1,'-Hawks,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'@sum; 'quoted' \xC3\xA9\r\n3,''Neill,''=,,"), std::string::npos) << csv;

    const fs::path other = dir / "other";
    fs::create_directory(other);
    const ProgramResult imported = runImport(other, "players", dir / "season.csv");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "ID 2: =HYPERLINK(\"x\"), +1\nID 3: 'Neill, '=\nID 4: Plain, Ann\n3 players added\n");
    EXPECT_TRUE(test::fileText(other / "BSKTBALL.DAT") == test::fileText(data()));
}

// The samples' season, exported with every derived column, imports back to the same bytes: each
// value the export gives agrees with the counts it comes from.
TEST_F(ImportsEndToEnd, AnExportOfTheSamplesImportsBackToTheSameBytes) {
    ASSERT_NO_FATAL_FAILURE(importSamples());
    const ProgramResult exported = runProgram({{"export", "--output", "season.csv"}, dir.path()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const fs::path other = dir / "other";
    fs::create_directory(other);
    const ProgramResult imported = runImport(other, "players", dir / "season.csv");
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(test::fileText(other / "BSKTBALL.DAT") == test::fileText(data()));
}

TEST_F(ImportsEndToEnd, UsageErrorsAreExitStatusTwoAndCreateNothing) {
    const std::vector<std::vector<std::string>> commands = {
        {"-C", dir.path().string(), "import", "teams", "x.csv"},
        {"-C", dir.path().string(), "import", "players"},
        {"-C", dir.path().string(), "import"},
        {"-C", (dir / "none").string(), "import", "games", "x.csv"},
    };
    for (const std::vector<std::string>& command : commands) {
        const ProgramResult result = runProgram({command, dir.path()});
        EXPECT_EQ(result.status, 2) << command.back();
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: bsktball"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(test::namesIn(dir.path()).empty());
}

TEST_F(ImportsEndToEnd, RefusedWhileTheFullScreenProgramRuns) {
    ASSERT_NO_FATAL_FAILURE(importSamples());
    const std::string before = test::fileText(data());
    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, 8)) << session.screen();
    const ProgramResult refused = runImport(dir.path(), "games", sample("game-1.csv"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "bsktball: BSKTBALL.DAT: File Already Open\n");
    EXPECT_TRUE(test::fileText(data()) == before);
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();
    EXPECT_EQ(runProgram(importAgainRun(dir.path(), sample("game-1.csv"))).status, 0);
}

TEST_F(ImportsEndToEnd, TheBackupHoldsTheFileAsItWasBeforeTheRunsFirstChange) {
    ASSERT_NO_FATAL_FAILURE(importSamples());
    const std::string beforeRun = test::fileText(data());
    fs::remove(backup());
    {
        TmuxSession session(dir.path());
        ASSERT_TRUE(mainMenuShows(session, 8)) << session.screen();
        EXPECT_FALSE(fs::exists(backup()));
        session.sendKeys({"F1"});
        ASSERT_TRUE(addPlayer(session, "First", 10)) << session.screen();
        EXPECT_TRUE(test::fileText(backup()) == beforeRun);
        session.sendKeys({"F1"});
        ASSERT_TRUE(addPlayer(session, "Second", 11)) << session.screen();
        EXPECT_TRUE(test::fileText(backup()) == beforeRun) << "rewritten by the second Add";
        session.sendKeys({"Escape"});
        ASSERT_TRUE(mainMenuShows(session, 10)) << session.screen();
        session.sendKeys({"Escape"});
        ASSERT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();
    }
    const std::string beforeImport = test::fileText(data());
    ASSERT_EQ(beforeImport.size(), 11 * kRecord);
    ASSERT_EQ(runProgram(importAgainRun(dir.path(), sample("game-1.csv"))).status, 0);
    EXPECT_TRUE(test::fileText(backup()) == beforeImport);
    EXPECT_FALSE(test::fileText(data()) == beforeImport);
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"BSKTBALL.BAK", "BSKTBALL.DAT", "BSKTBALL.DB",
                                        "BSKTBALL.DB.BAK"}));
}

// A full-size file and a games file of thousands of rows.
class ImportCrashes : public ImportsEndToEnd {
  protected:
    void SetUp() override {
        std::vector<test::PlayerData> players(32765, test::PlayerData{.lastName = "Player"});
        test::writeDataFile(data(), players);
        original = test::fileText(data());
        std::string text = "id,games,fta,ftm,dreb\r\n";
        for (int row = 0; row < 6000; ++row) {
            text += std::to_string(2 + (row * 7919) % 32765) + ",1,2,1,3\r\n";
        }
        writeText(games(), text);
        const CsvTable table = readCsv(text);
        ASSERT_FALSE(table.problem);
        const ImportResult result = importRows(ImportKind::Games, table.rows, original);
        ASSERT_TRUE(result.problems.empty());
        imported = result.content;
    }
    fs::path games() const { return dir / "games.csv"; }
    fs::path noRows() const {
        writeText(dir / "none.csv", "id,ftm\n");
        return dir / "none.csv";
    }
    // The data file's game log and its backup gone with the data file put back by hand.
    void removeGameLog() const {
        for (const char* name :
             {"BSKTBALL.DB", "BSKTBALL.DB-wal", "BSKTBALL.DB-shm", "BSKTBALL.DB.BAK"}) {
            fs::remove(dir / name);
        }
    }

    std::string original;
    std::string imported;
};

TEST_F(ImportCrashes, KilledAtRandomMomentsTheFileIsTheOldOrTheNewOneAndSound) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(runImport(dir.path(), "games", games()).status, 0);
    const auto duration = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(test::fileText(data()) == imported);
    ASSERT_TRUE(test::fileText(backup()) == original);

    std::mt19937 random(20260314);
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(duration) * 5 / 4;
    std::uniform_int_distribution<long> moment(0, longest.count());
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeText(data(), original);
        removeGameLog();
        StartedProgram import(importRun(dir.path(), "games", games()));
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        import.sendSignal(SIGKILL);
        import.finish();
        // The next exclusive open completes or undoes the game the kill left in the log.
        ASSERT_EQ(runImport(dir.path(), "games", noRows()).status, 0);
        const std::string after = test::fileText(data());
        const bool isOld = after == original;
        const bool isNew = after == imported;
        ASSERT_TRUE(isOld || isNew) << "neither the old file nor the new one";
        const ProgramResult check = runProgram({{"check"}, dir.path()});
        ASSERT_EQ(check.status, 0) << check.out << check.err;
        const std::string kept = test::fileText(backup());
        EXPECT_TRUE(kept == original) << "backup of " << kept.size() << " bytes";
        oldSeen += isOld;
        newSeen += isNew;
    }
    std::cout << "[ kills ] " << oldSeen << " left the old file, " << newSeen << " the new one\n";
    // A later import clears what killed ones left behind.
    writeText(data(), original);
    removeGameLog();
    ASSERT_EQ(runImport(dir.path(), "games", games()).status, 0);
    EXPECT_TRUE(test::fileText(data()) == imported);
    EXPECT_EQ(test::namesIn(dir.path()),
              (std::vector<std::string>{"BSKTBALL.BAK", "BSKTBALL.DAT", "BSKTBALL.DB", "games.csv",
                                        "none.csv"}));
}

TEST_F(ImportCrashes, PlayersPastTheLastRecordAreRefusedWhole) {
    writeText(dir / "roster.csv", "last_name\nOne\nTwo\n");
    const ProgramResult result = runImport(dir.path(), "players", dir / "roster.csv");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    const std::string file = (dir / "roster.csv").string();
    EXPECT_EQ(result.err, file +
                              ":2: no free record for this player (the file has 0 free records)\n" +
                              "bsktball: " + file + ": nothing imported (1 problem)\n");
    EXPECT_TRUE(test::fileText(data()) == original);
    EXPECT_FALSE(fs::exists(backup()));
}

// A data file that `check` finds unsound in its structure takes no import: a copy of a
// password file, a size that is not whole records, a NextRecord past the records on file. The
// message names the file as it is named; nothing is written and no backup is made.
TEST_F(ImportsEndToEnd, ADataFileOfUnsoundStructureIsRefusedAndLeftAsItIs) {
    const std::string passwd =
        "root:x:0:0:root:/root:/bin/bash\n"
        "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
        "bin:x:2:2:bin:/bin:/usr/sbin/nologin\n"
        "sys:x:3:3:sys:/dev:/usr/sbin/nologin\n"
        "sync:x:4:65534:sync:/bin:/bin/sync\n"
        "games:x:5:60:games:/usr/games:/usr/sbin/nologin\n"
        "man:x:6:12:man:/var/cache/man:/usr/sbin/nologin\n";
    const auto bytesOf = [](const std::vector<test::PlayerData>& players) {
        const std::vector<std::uint8_t> bytes = test::dataFileBytes(players);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string sound = bytesOf({{.lastName = "A"}, {.lastName = "B"}});
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"BSKTBALL.DAT", passwd},
        {"BSKTBALL.DAT", sound + "0123456789"},
        // NextRecord 3, and only the control record on file.
        {"bsktball.dat", bytesOf({{.lastName = "A"}}).substr(0, kRecord)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const fs::path directory = dir / std::to_string(i);
        fs::create_directory(directory);
        const fs::path file = directory / cases[i].name;
        writeText(file, cases[i].bytes);
        writeText(dir / "roster.csv", "last_name\nNEW\n");
        writeText(dir / "game.csv", "id,ftm,fta\n2,1,1\n");
        for (const char* kind : {"players", "games"}) {
            const fs::path csv = dir / (std::string(kind) == "players" ? "roster.csv" : "game.csv");
            const ProgramResult result = runImport(directory, kind, csv);
            EXPECT_EQ(result.status, 1) << kind;
            EXPECT_EQ(result.out, "") << kind;
            EXPECT_EQ(result.err, "bsktball: " + std::string(cases[i].name) +
                                      ": not a sound data file; bsktball check lists why\n")
                << kind;
            EXPECT_TRUE(test::fileText(file) == cases[i].bytes) << kind;
            EXPECT_EQ(test::namesIn(directory), (std::vector<std::string>{cases[i].name}));
        }
        const ProgramResult check = runProgram({{"-C", directory.string(), "check"}, directory});
        EXPECT_EQ(check.status, 1) << check.out;
    }
}

// A CSV file that cannot be imported is refused as soon as that is known, not after it is read
// whole: 2 GB of zeros (a sparse file) at its first field, a roster with more rows than free
// records at the first row past them, before the 2 GB of zeros that follow it.
TEST_F(ImportCrashes, AFileThatCannotFitIsRefusedAtOnce) {
    const fs::path zeros = dir / "zeros.csv";
    writeText(zeros, "");
    ASSERT_EQ(::truncate(zeros.c_str(), off_t{2} << 30), 0);
    const fs::path roster = dir / "roster.csv";
    writeText(roster, "last_name\nOne\nTwo\n");
    ASSERT_EQ(::truncate(roster.c_str(), off_t{2} << 30), 0);
    const struct {
        const char* kind;
        fs::path file;
        std::string problem;
    } cases[] = {
        {"players", zeros, "1: a field of 65536 bytes or more"},
        {"games", zeros, "1: a field of 65536 bytes or more"},
        {"players", roster, "2: no free record for this player (the file has 0 free records)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const auto started = std::chrono::steady_clock::now();
        const ProgramResult result = runLimitedImport(dir.path(), c.kind, c.file, 64u << 20).result;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_LT(elapsed.count(), 1.0);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        std::string expected = c.file.string() + ":" + c.problem + "\n";
        if (c.file == roster) {
            expected += "bsktball: " + c.file.string() + ": nothing imported (1 problem)\n";
        }
        EXPECT_EQ(result.err, expected);
        EXPECT_TRUE(test::fileText(data()) == original);
        EXPECT_FALSE(fs::exists(backup()));
    }
}

// The rows of a box score add to per-player totals as they are read: the peak memory of an
// import of games stays small and does not grow with the file's size.
TEST_F(ImportsEndToEnd, ThePeakMemoryOfAnImportOfGamesDoesNotGrowWithTheFile) {
    constexpr int kPlayers = 1000;
    test::writeDataFile(data(),
                        std::vector<test::PlayerData>(kPlayers, test::PlayerData{.lastName = "P"}));
    const auto boxScore = [this](const char* name, int rows) {
        std::string text = "id,games,ftm,fta,fg2m,fg2a,fg3m,fg3a,oreb,dreb,ast,stl,blk,pf,tov\r\n";
        for (int row = 0; row < rows; ++row) {
            text += std::to_string(2 + row % kPlayers) + ",1,1,2,0,1,1,1,0,2,1,0,1,2,1\r\n";
        }
        writeText(dir / name, text);
        return std::pair{dir / name, text.size()};
    };
    const auto [small, smallBytes] = boxScore("small.csv", 500'000);
    const auto [large, largeBytes] = boxScore("large.csv", 2'600'000);
    ASSERT_GT(largeBytes, 80'000'000u);
    // Each within 64 MB of address space (the program and its libraries, ICU's data among them,
    // map some 40): less than the larger file alone.
    constexpr std::size_t kLimit = 64u << 20;
    const LimitedImport smallRun = runLimitedImport(dir.path(), "games", small, kLimit);
    ASSERT_EQ(smallRun.result.status, 0) << smallRun.result.err;
    const LimitedImport largeRun = runLimitedImport(dir.path(), "games", large, kLimit);
    ASSERT_EQ(largeRun.result.status, 0) << largeRun.result.err;
    // The program, the data file's image and fixed buffers: the CSV adds nothing.
    ASSERT_GT(smallRun.peakKilobytes, 0);
    if (kMemoryLimitsWork) {
        EXPECT_LT(largeRun.peakKilobytes - smallRun.peakKilobytes, 1024)
            << smallRun.peakKilobytes << " KB for " << smallBytes << " bytes, "
            << largeRun.peakKilobytes << " KB for " << largeBytes << " bytes";
    }
    const std::vector<RecordBuffer> records = test::readRecords(data());
    ASSERT_EQ(records.size(), kPlayers + 1u);
    EXPECT_EQ(recordNumber(records[1], NumberField::Games), 3100);
    EXPECT_EQ(recordNumber(records[kPlayers], NumberField::FTAttempts), 6200);
}

// A disk too small for the backup, and one with room for the backup but not the new file.
// The players to add are listed before anything is written, so the failure says that none was.
TEST_F(ImportsEndToEnd, AFullDiskFailsTheImportAndLeavesTheOldFile) {
    const struct {
        std::uintmax_t bytes;
        const char* message;
    } cases[] = {
        {4096, "bsktball: BSKTBALL.BAK: No Room On Volume; nothing imported\n"},
        {8192, "bsktball: BSKTBALL.DAT: No Room On Volume; nothing imported\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        SmallTmpfs disk(dir / ("disk" + std::to_string(c.bytes)), c.bytes);
        ASSERT_TRUE(disk.mounted()) << disk.why();
        // 22 players: 23 records, 4,048 bytes in one page.
        std::vector<test::PlayerData> players(22, test::PlayerData{.lastName = "Player"});
        test::writeDataFile(disk.path() / "BSKTBALL.DAT", players);
        const std::string before = test::fileText(disk.path() / "BSKTBALL.DAT");
        writeText(dir / "roster.csv", "last_name\nNew\n");
        const ProgramResult result = runImport(disk.path(), "players", dir / "roster.csv");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "ID 24: New\n1 player added\n");
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(test::fileText(disk.path() / "BSKTBALL.DAT") == before);
        for (const std::string& name : test::namesIn(disk.path())) {
            EXPECT_TRUE(name == "BSKTBALL.DAT" || name == "BSKTBALL.BAK") << name << " left";
        }
    }
}

TEST_F(ImportsEndToEnd, AFailingWriteSyncOrRenameFailsTheImportAndLeavesTheOldFiles) {
    if (!kPreloadFaultsWork) GTEST_SKIP() << kNoPreloadFaults;
    requireFaultTools();
    ASSERT_NO_FATAL_FAILURE(importSamples());
    const std::string before = test::fileText(data());
    const std::string backupBefore = test::fileText(backup());
    // The game's line goes out first, so a failing write fails there; a rename fails at the
    // backup pair's first, the game log's backup.
    const struct {
        const char* failpoint;
        const char* err;
        bool lineOut;
    } cases[] = {
        {"posix/io/rw/write,failinfo=28", "standard output: No space left on device", false},
        {"posix/io/rw/write,failinfo=5", "standard output: Input/output error", false},
        {"posix/io/sync/fsync,failinfo=5", "BSKTBALL.BAK: Illegal I/O Request", true},
        {"posix/io/dir/rename,failinfo=30", "BSKTBALL.DB.BAK: Write Protected Volume", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failpoint);
        ProgramRun run = importAgainRun(dir.path(), sample("game-1.csv"));
        run.launcher = {"fiu-run", "-x", "-f", "", "-c", std::string("enable name=") + c.failpoint};
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(isGameLine(result.out), c.lineOut) << result.out;
        EXPECT_EQ(result.err, std::string("bsktball: ") + c.err + "; nothing imported\n");
        EXPECT_TRUE(test::fileText(data()) == before);
        EXPECT_TRUE(test::fileText(backup()) == backupBefore);
        EXPECT_EQ(test::namesIn(dir.path()),
                  (std::vector<std::string>{"BSKTBALL.BAK", "BSKTBALL.DAT", "BSKTBALL.DB",
                                            "BSKTBALL.DB.BAK"}));
        EXPECT_EQ(runProgram({{"games", "--format", "csv"}, dir.path()}).out.find("\n3,"),
                  std::string::npos)
            << "a game logged by a failed import";
    }
}

}  // namespace
}  // namespace bsk::e2e
