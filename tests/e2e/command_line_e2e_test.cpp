// The built program with arguments, run as a process: every command, its output and exit
// status, -C, the lock shared with other reading jobs and held by a running full-screen copy,
// usage errors, and standard output that is closed or full. The reports are compared byte for
// byte with the same reports printed through the screens.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "fixture_players.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

using test::fileText;

// Three players of two teams, stored as the player screens store them; one first name holds
// the code page 437 byte 0x82 (e acute), one comment a comma and the ESC byte.
std::vector<test::PlayerData> fixturePlayers() {
    const test::PlayerData johnson = hawksJohnson("Captain, shoots from the corner");
    const test::PlayerData brown = hawksBrown("Injured \x1B[2J");
    test::PlayerData smith = test::storedPlayer("SMITH", "Ann", "Eagles", "");
    // Ten points in 4 games and no free throws or threes, so this player has per-game figures but
    // empty percentages where nothing was attempted.
    smith.games = 4;
    smith.fgAttempts = 10;
    smith.fgMade = 5;
    smith.assists = 9;
    smith.turnovers = 3;
    return {johnson, brown, smith};
}

// Gives each test its own directory and a new data file of four records: the control record and
// the players with IDs 2, 3 and 4. Tests may therefore damage or remove the file freely.
class CommandLineEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { test::writeDataFile(dataFile(), fixturePlayers()); }

    fs::path dataFile() const { return dir / kDataFileName; }

    // Runs in the test's directory with the fixed-clock environment and no launcher. Tests that
    // close or fill standard output call runProgram themselves with an empty environment instead.
    ProgramResult run(std::vector<std::string> arguments, OutputTo output = OutputTo::Pipe) const {
        return runProgram({std::move(arguments), dir.path(), fixedClockEnvironment(), output});
    }

    test::TempDir dir;
};

// Compared with the whole of standard error, so an additional line would fail a test as well.
const std::string kFileNotFound = "bsktball: BSKTBALL.DAT: File not found\n";
const std::string kAlreadyOpen = "bsktball: BSKTBALL.DAT: File Already Open\n";

// Prints eight reports through the screens, four kinds with and without a team, then asks the
// command for the same eight in the same order and compares bytes.
TEST_F(CommandLineEndToEnd, ReportsAreTheBytesOfTheScreensReports) {
    // Pairs the key in the reports menu with the word the command takes. Both loops walk this one
    // table, which is what keeps their results in step.
    const struct {
        const char* key;
        const char* kind;
    } kinds[] = {{"F1", "offensive"}, {"F2", "defensive"}, {"F3", "personal"}, {"F4", "ids"}};
    std::vector<std::string> fromScreens;
    {
        // The session has its own block because a running full-screen copy locks the data file;
        // the commands below would fail while it lives.
        TmuxSession session(dir.path());
        ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
        session.sendKeys({"F4"});
        for (const auto& kind : kinds) {
            // The empty string means no team is entered here and no --team is passed below, so
            // both sides use their default.
            for (const std::string team : {"", "Hawks"}) {
                ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
                session.sendKeys({kind.key});
                // Waits for the destination field to show its default before any key is sent, as
                // keys sent too early could reach the previous screen.
                ASSERT_TRUE(session.waitForTextAt(12, 47, "PRN:")) << session.screen();
                if (!team.empty()) {
                    session.sendKeys({"C-End"});
                    session.typeText(team);
                }
                session.sendKeys({"Tab", "C-End"});
                session.typeText("screen.txt");
                // The name must be on the screen before Enter, or the report could go to a
                // half-typed destination.
                ASSERT_TRUE(session.waitForTextAt(12, 47, "screen.txt")) << session.screen();
                session.sendKeys({"Enter"});
                // The return of the menu is the sign that the report is finished, so the file is
                // read only after it. All eight reports use the same file name, so each must be
                // read before the next is printed.
                ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
                fromScreens.push_back(fileText(dir / "screen.txt"));
            }
        }
        session.sendKeys({"Escape"});
        ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
        session.sendKeys({"Escape"});
        // A normal exit has status 0, and it also means that the lock is gone before the commands
        // start.
        ASSERT_EQ(session.waitForExit(), std::optional<int>(0));
    }
    // Counts through the reports in the order they were printed: 0 is offensive for everyone, 1
    // offensive for the Hawks, and so on to 7, ids for the Hawks.
    std::size_t index = 0;
    for (const auto& kind : kinds) {
        for (const std::string team : {"", "Hawks"}) {
            SCOPED_TRACE(std::string(kind.kind) + " " + team);
            std::vector<std::string> arguments{"report", kind.kind};
            if (!team.empty()) arguments.insert(arguments.end(), {"--team", team});
            const ProgramResult result = run(arguments);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            // Guards against two empty or cut-off reports that would compare equal.
            ASSERT_GT(fromScreens[index].size(), 200u);
            EXPECT_EQ(result.out, fromScreens[index]);
            // The same arguments again with a file as the destination: it must receive the same
            // bytes as standard output.
            arguments.insert(arguments.end(), {"--output", "command.txt"});
            EXPECT_EQ(run(arguments).status, 0);
            EXPECT_EQ(fileText(dir / "command.txt"), fromScreens[index]);
            ++index;
        }
    }
}

TEST_F(CommandLineEndToEnd, ReportDestinationsAndUtf8) {
    const ProgramResult cp437 = run({"report", "ids"});
    ASSERT_EQ(cp437.status, 0);
    // The literal is split because a hexadecimal escape takes every hex digit after it, and the
    // "a" would become part of \x82.
    ASSERT_NE(cp437.out.find("L\x82"
                             "a"),
              std::string::npos);
    ASSERT_NE(cp437.out.find("Injured \x1B[2J"), std::string::npos);
    std::string utf8 = cp437.out;
    // Turns the expected text into UTF-8 by hand. Each replace changes one occurrence, which is
    // enough because the two bytes appear once each in this listing.
    utf8.replace(utf8.find('\x82'), 1, "\u00E9");
    // Code page 437 shows the byte 0x1B as a left arrow, so the UTF-8 form carries no escape byte
    // to the terminal.
    utf8.replace(utf8.find('\x1B'), 1, "\u2190");
    EXPECT_EQ(run({"report", "ids", "--utf8"}).out, utf8);
    EXPECT_EQ(run({"report", "ids", "--utf8", "--output", "ids.txt"}).status, 0);
    EXPECT_EQ(fileText(dir / "ids.txt"), utf8);

    // PRN: goes to the spooler as UTF-8, through a stand-in lp found on PATH.
    const test::TempDir bin;
    {
        // The stream is closed at the end of the block, so the script is complete before anything
        // runs it. It saves its standard input where the test can read it.
        std::ofstream script(bin / "lp");
        script << "#!/bin/sh\ncat > '" << (bin / "printed.txt").string() << "'\n";
    }
    // A new file is not executable, and the search on PATH needs it to be.
    fs::permissions(bin / "lp", fs::perms::owner_all);
    std::vector<std::string> environment = fixedClockEnvironment();
    // The test's directory comes first so that its lp is found before an installed one; the system
    // directories remain because the script itself needs cat.
    environment.push_back("PATH=" + bin.path().string() + ":/usr/bin:/bin");
    const ProgramResult spooled =
        runProgram({{"report", "ids", "--output", "PRN:"}, dir.path(), environment});
    EXPECT_EQ(spooled.status, 0) << spooled.err;
    EXPECT_EQ(spooled.out, "");
    // The spooled text is UTF-8 although --utf8 was not given.
    EXPECT_EQ(fileText(bin / "printed.txt"), utf8);

    // The device name is accepted in lower case, and the report goes nowhere, standard output
    // included.
    const ProgramResult discarded = run({"report", "ids", "--output", "nul:"});
    EXPECT_EQ(discarded.status, 0);
    EXPECT_EQ(discarded.out, "");

    const std::vector<std::uint8_t> before = test::fileBytes(dataFile());
    // The name differs in case from the file on disk and is still refused, before a byte of the
    // data file changes.
    const ProgramResult refused = run({"report", "offensive", "--output", "bsktball.dat"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "bsktball: Report destination bsktball.dat is the data file; refused.\n");
    EXPECT_EQ(test::fileBytes(dataFile()), before);

    const ProgramResult unwritable = run({"report", "personal", "--output", "no/such/dir.txt"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err,
              "bsktball: Cannot open report destination no/such/dir.txt: No such file or "
              "directory.\n");
}

// JOHNSON makes 25 + 4 = 29 of 60 shots, 0.483. Counting a three as one and a half gives 31 / 60 =
// 0.517, and his points are 15 + 2 * 25 + 3 * 4 = 77. True shooting is 77 / (2 * (60 + 0.44 * 20))
// = 0.560. BROWN has no games and no shots, so those figures are empty, yet one point from two
// free throws still gives 1 / (2 * 0.44 * 2) = 0.568. SMITH's 9 assists in 4 games are 2.25,
// printed as 2.3. A comment with a comma is quoted.
const std::string kCsv =
    "id,last_name,first_name,team,games,ftm,fta,ft_pct,fg2m,fg2a,fg2_pct,fg3m,fg3a,fg3_pct,fgm,"
    "fga,fg_pct,efg_pct,ts_pct,oreb,dreb,reb,ast,stl,blk,pf,tov,ast_tov,pts,ppg,rpg,apg,"
    "comments\r\n"
    "2,JOHNSON,Mike,Hawks,10,15,20,0.750,25,50,0.500,4,10,0.400,29,60,0.483,0.517,0.560,12,40,52,"
    "30,8,5,22,17,1.76,77,7.7,5.2,3.0,\"Captain, shoots from the corner\"\r\n"
    "3,BROWN,L\u00E9a,Hawks,0,1,2,0.500,0,0,,0,0,,0,0,,,0.568,0,0,0,0,0,0,0,0,,1,,,,"
    "Injured \u2190[2J\r\n"
    "4,SMITH,Ann,Eagles,4,0,0,,5,10,0.500,0,0,,5,10,0.500,0.500,0.500,0,0,0,9,0,0,0,3,3.00,10,"
    "2.5,0.0,2.3,\r\n";

TEST_F(CommandLineEndToEnd, ExportCsvAndJson) {
    const ProgramResult csv = run({"export"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, kCsv);
    // The heading line with its line end, then everything from SMITH on, which works because that
    // player is last. The option is written with "=" here and with a space below, and both forms
    // must work.
    EXPECT_EQ(run({"export", "--format=csv", "--team", "Eagles"}).out,
              kCsv.substr(0, kCsv.find("\r\n") + 2) + kCsv.substr(kCsv.find("4,SMITH")));
    // Lower-case "all" is a team name, as on the screen: one without players here.
    const ProgramResult all = run({"export", "--team", "all"});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, "");
    EXPECT_EQ(all.err,
              "bsktball: no player is on team \"all\"\nbsktball teams lists the teams on file\n");
    // In capitals the word selects everyone, so the result is the full table.
    EXPECT_EQ(run({"export", "--team", "ALL"}).out, kCsv);

    EXPECT_EQ(run({"export", "--output", "season.csv"}).status, 0);
    EXPECT_EQ(fileText(dir / "season.csv"), kCsv);

    const ProgramResult json = run({"export", "--format", "json"});
    EXPECT_EQ(json.status, 0);
    // The ordered type keeps keys as they stand in the text; the plain one would sort them and
    // make the check on the first key meaningless.
    const nlohmann::ordered_json rows = nlohmann::ordered_json::parse(json.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].begin().key(), "id");
    EXPECT_EQ(rows[0]["ppg"], 7.7);
    EXPECT_EQ(rows[1]["first_name"], "L\u00E9a");
    // A figure that cannot be computed is null here where the CSV has an empty field: BROWN has
    // played no games.
    EXPECT_TRUE(rows[1]["ppg"].is_null());
    EXPECT_EQ(rows[2]["ast_tov"], 3.0);
    // The escape byte must not reach a terminal through JSON either.
    EXPECT_EQ(json.out.find('\x1B'), std::string::npos);
}

TEST_F(CommandLineEndToEnd, LeadersTable) {
    // Without options the table ranks by points per game. BROWN is absent, having no games to
    // divide by.
    const ProgramResult ppg = run({"leaders"});
    EXPECT_EQ(ppg.status, 0) << ppg.err;
    EXPECT_EQ(ppg.out,
              "Rank  ID  Name           Team    Games  ppg\n"
              "   1   2  JOHNSON, Mike  Hawks      10  7.7\n"
              "   2   4  SMITH, Ann     Eagles      4  2.5\n");
    // A minimum of 0 games lets BROWN compete with 0.500, but JOHNSON's 0.750 leads and --top 1
    // cuts the rest.
    EXPECT_EQ(run({"leaders", "--by", "ft_pct", "--min-games", "0", "--top", "1"}).out,
              "Rank  ID  Name           Team   Games  ft_pct\n"
              "   1   2  JOHNSON, Mike  Hawks     10   0.750\n");
    // BROWN is a Hawk too but took no shots, so there is no percentage to rank. The team column is
    // one narrower than in the first table because "Eagles" is not printed.
    EXPECT_EQ(run({"leaders", "--by=fg_pct", "--team", "Hawks"}).out,
              "Rank  ID  Name           Team   Games  fg_pct\n"
              "   1   2  JOHNSON, Mike  Hawks     10   0.483\n");
}

TEST_F(CommandLineEndToEnd, TeamsListsEveryTeamWithItsPlayers) {
    const ProgramResult text = run({"teams"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Hawks come before Eagles, so the order is not alphabetical.
    EXPECT_EQ(text.out, "Team    Players\nHawks         2\nEagles        1\n");
    EXPECT_EQ(run({"teams", "--format", "csv"}).out, "team,players\r\nHawks,2\r\nEagles,1\r\n");
    EXPECT_EQ(run({"teams", "--format=json"}).out,
              "[\n{\"team\":\"Hawks\",\"players\":2},\n{\"team\":\"Eagles\",\"players\":1}\n]\n");
    EXPECT_EQ(run({"teams", "--format", "xml"}).status, 2);
    // Left to the end because the calls above need the file.
    fs::remove(dataFile());
    EXPECT_EQ(run({"teams"}).err, kFileNotFound);
}

// A team typed as it is not stored: every command that selects a team says so and names the
// closest; export, leaders and the season page fail without writing, report prints the screen's
// report without players with the same note.
TEST_F(CommandLineEndToEnd, ATeamThatTakesNoPlayerIsNamedWithTheClosestTeam) {
    // The blank inside and the small letter make it a different team, yet one close enough to be
    // suggested.
    const std::string note = "bsktball: no player is on team \"hawk s\"\ndid you mean: Hawks?\n";
    // Covers the three export formats, an export to a file and the leaders, which must all stop
    // with the same note and leave standard output empty.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"export", "--team", "hawk s"},
             {"export", "--format", "json", "--team", "hawk s"},
             {"export", "--format", "html", "--team", "hawk s", "--output", "page.html"},
             {"export", "--team", "hawk s", "--output", "season.csv"},
             {"leaders", "--team", "hawk s"},
         }) {
        const ProgramResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_EQ(result.out, "") << arguments[0];
        EXPECT_EQ(result.err, note) << arguments[0];
    }
    // The destinations must not even be created, as an empty file could pass for a finished
    // export.
    EXPECT_FALSE(fs::exists(dir / "page.html"));
    EXPECT_FALSE(fs::exists(dir / "season.csv"));

    const ProgramResult report = run({"report", "ids", "--team", "hawk s"});
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, note);
    // The report is still printed with its page heading, and only the players are lacking. The
    // note goes to standard error, so it cannot end up in the report.
    EXPECT_NE(report.out.find("Page  1"), std::string::npos) << report.out;
    EXPECT_EQ(report.out.find("JOHNSON"), std::string::npos);

    // This name is like no team on file, so the message points to the list of teams and makes no
    // suggestion.
    const ProgramResult far = run({"leaders", "--team", "Lincoln Lions"});
    EXPECT_EQ(far.status, 1);
    EXPECT_EQ(far.err,
              "bsktball: no player is on team \"Lincoln Lions\"\n"
              "bsktball teams lists the teams on file\n");
    // A team that is on file, and every player, as before.
    EXPECT_EQ(run({"leaders", "--team", "Eagles"}).status, 0);
    // A blank team succeeds because it selects every player, as no --team does.
    EXPECT_EQ(run({"export", "--team", " "}).status, 0);
}

// What check finds in the fixture: BROWN's comment holds the ESC byte.
const std::string kFixtureFindings =
    "record 3: comments holds the control byte 0x1B (\u2190) at character 9\n"
    "BSKTBALL.DAT: 1 finding in 4 records\n";

TEST_F(CommandLineEndToEnd, CheckReadsAndNeverWrites) {
    const ProgramResult fixture = run({"check"});
    // Findings alone make the status 1, though the check itself went well.
    EXPECT_EQ(fixture.status, 1);
    EXPECT_EQ(fixture.out, kFixtureFindings);

    std::vector<std::uint8_t> bytes = test::fileBytes(dataFile());
    // Finds the first such byte in the whole file, which is the one in BROWN's comment. With it
    // replaced by a blank the check below finds nothing, so the fixture has no other fault.
    const auto escape = std::find(bytes.begin(), bytes.end(), std::uint8_t{0x1B});
    ASSERT_NE(escape, bytes.end());
    *escape = ' ';
    test::writeFileBytes(dataFile(), bytes);
    const ProgramResult clean = run({"check"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "BSKTBALL.DAT: no findings in 4 records\n");

    // Record 3 starts after two records, at byte 352. One byte is enough to set the count, since
    // 50 fits in the low half of the number.
    bytes[176 * 2 + static_cast<std::size_t>(NumberField::FTMade)] = 50;  // BROWN: 50 of 2
    // Adds ten zero bytes: 4 * 176 = 704, and 714 is no longer a multiple of 176. The remainder is
    // reported for the file as a whole and not counted as a fifth record.
    bytes.resize(bytes.size() + 10);
    test::writeFileBytes(dataFile(), bytes);
    const ProgramResult damaged = run({"check"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out,
              "file: 714 bytes is not a whole number of 176-byte records (10 bytes after "
              "record 4)\n"
              "record 3: free throws made 50 above attempted 2\n"
              "BSKTBALL.DAT: 2 findings in 4 records\n");
    EXPECT_EQ(damaged.err, "");
    // Even with damage to report, the check leaves the file as it was.
    EXPECT_EQ(test::fileBytes(dataFile()), bytes);
}

TEST_F(CommandLineEndToEnd, WorkingDirectoryOption) {
    const test::TempDir elsewhere;
    // Started in one directory and sent to another with -C: both the data file and the relative
    // output name must be taken from the second.
    const ProgramResult result = runProgram(
        {{"-C", dir.path().string(), "export", "--output", "here.csv"}, elsewhere.path(), {}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fileText(dir / "here.csv"), kCsv);
    EXPECT_FALSE(fs::exists(elsewhere / "here.csv"));

    const ProgramResult missing =
        runProgram({{"-C", elsewhere.path().string(), "check"}, dir.path(), {}});
    EXPECT_EQ(missing.status, 2);  // the check could not be made
    EXPECT_EQ(missing.err, kFileNotFound);
    // Looking for a data file that is not there must not create one.
    EXPECT_FALSE(fs::exists(elsewhere / kDataFileName));
}

TEST_F(CommandLineEndToEnd, MissingOrDamagedDataFile) {
    fs::remove(dataFile());
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"report", "ids"}, {"export"}, {"leaders"}, {"check"}}) {
        const ProgramResult result = run(arguments);
        // For check, status 1 is taken by findings, so a file it cannot read is 2; the other
        // commands use 1.
        EXPECT_EQ(result.status, arguments.front() == "check" ? 2 : 1) << arguments.front();
        EXPECT_EQ(result.out, "") << arguments.front();
        EXPECT_EQ(result.err, kFileNotFound) << arguments.front();
    }
    // The data file was all the directory held, so anything found now was left by a command that
    // failed.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // A file with nothing but a control record of 0 is there and can be read, but is refused as
    // damaged.
    test::writeRecords(dataFile(), {test::controlRecord(0)});
    const ProgramResult damaged = run({"export"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(damaged.err, "bsktball: BSKTBALL.DAT: Illegal Block\n");
}

TEST_F(CommandLineEndToEnd, UsageErrorsExitTwoWithTheUsage) {
    // Each entry breaks one rule: an unknown command or none at all, an unknown option, a missing
    // value, a team of 21 characters or with a character outside code page 437, a format, column
    // or number that is not allowed, the printer as an export destination, a missing or unknown
    // report, a -C that is no directory, and an argument too many.
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate"},
        {"-C", dir.path().string()},
        {"export", "--bogus"},
        {"export", "--team"},
        {"export", "--team", "ABCDEFGHIJKLMNOPQRSTU"},
        {"export", "--team", "Euro \u20AC"},
        {"export", "--format", "xml"},
        {"export", "--output", "PRN:"},
        {"leaders", "--by", "last_name"},
        {"leaders", "--top", "x"},
        {"leaders", "--top", "0"},
        {"leaders", "--min-games", "-1"},
        {"report"},
        {"report", "totals"},
        {"-C", (dir / "no-such-dir").string(), "check"},
        {"-C", dataFile().string(), "check"},
        {"check", "extra"},
    };
    const std::vector<std::uint8_t> before = test::fileBytes(dataFile());
    for (const std::vector<std::string>& arguments : cases) {
        // Joins the arguments so that a failure shows which entry it came from.
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        const ProgramResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_TRUE(result.err.starts_with("bsktball: ")) << shown << result.err;
        // The usage must start on a line of its own after the message.
        EXPECT_NE(result.err.find("\nUsage: bsktball [-C DIR] report "), std::string::npos)
            << shown << result.err;
    }
    // A wrong command line must be caught before the data file is touched.
    EXPECT_EQ(test::fileBytes(dataFile()), before);
    // 20 fit: no usage error, a team without players.
    EXPECT_EQ(run({"export", "--team", "ABCDEFGHIJKLMNOPQRST"}).status, 1);
}

TEST_F(CommandLineEndToEnd, HelpAndVersion) {
    for (const std::string option : {"--help", "-h"}) {
        const ProgramResult help = run({option});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        // The general help has to name each command and option listed here, so dropping one from
        // the text fails the test.
        for (const std::string word :
             {"report", "export", "leaders", "check", "--team", "--output", "--utf8", "--format",
              "--by", "--top", "--min-games", "-C DIR", "--version"}) {
            EXPECT_NE(help.out.find(word), std::string::npos) << word;
        }
    }
    const ProgramResult exportHelp = run({"export", "--help"});
    EXPECT_EQ(exportHelp.status, 0);
    EXPECT_NE(exportHelp.out.find("--format"), std::string::npos);
    // Help for one command must stay with that command: it names --format but not this phrase,
    // which does not belong to export.
    EXPECT_EQ(exportHelp.out.find("leave out the players"), std::string::npos);
    for (const std::string option : {"--version", "-V"}) {
        const ProgramResult version = run({option});
        EXPECT_EQ(version.status, 0);
        // The number comes from a macro that the build must define, so the test needs no change
        // for a new version.
        EXPECT_EQ(version.out, std::string("bsktball ") + BSKTBALL_VERSION + "\n");
    }
}

TEST_F(CommandLineEndToEnd, StandardOutputClosedOrFullIsAWriteError) {
    // Closed makes a write fail with a bad descriptor, and full makes it fail for lack of space.
    // Both must be noticed by every command here, even those that print just a few words, or a
    // script would take lost output for success.
    for (const OutputTo output : {OutputTo::Closed, OutputTo::Full}) {
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{"report", "offensive"},
                                                   {"export"},
                                                   {"export", "--format", "json"},
                                                   {"leaders"},
                                                   {"check"},
                                                   {"--help"},
                                                   {"--version"}}) {
            // Without libfaketime, which takes the free descriptor 1 for itself when it loads.
            const ProgramResult result = runProgram({arguments, dir.path(), {}, output});
            // For check a lost result means the check was not made, hence 2. The fixture has a
            // finding, so 1 would be misleading.
            EXPECT_EQ(result.status, arguments.front() == "check" ? 2 : 1) << arguments.front();
            EXPECT_EQ(result.err, output == OutputTo::Closed
                                      ? "bsktball: standard output: Bad file descriptor\n"
                                      : "bsktball: standard output: No space left on device\n")
                << arguments.front();
        }
    }
    // Still the control record and three players.
    EXPECT_EQ(test::fileBytes(dataFile()).size(), 4u * kRecordSize);
}

TEST_F(CommandLineEndToEnd, ARunningFullScreenCopyHoldsTheFile) {
    {
        TmuxSession session(dir.path());
        ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
        // The screens keep the file locked for as long as they run, so even commands that only
        // read are turned away, with nothing on standard output.
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"report", "ids"}, {"export"}, {"leaders"}, {"check"}}) {
            const ProgramResult result = run(arguments);
            EXPECT_EQ(result.status, arguments.front() == "check" ? 2 : 1) << arguments.front();
            EXPECT_EQ(result.out, "") << arguments.front();
            EXPECT_EQ(result.err, kAlreadyOpen) << arguments.front();
        }
        // Escape at the main menu ends the program. The exit is awaited because the lock lasts
        // until then.
        session.sendKeys({"Escape"});
        ASSERT_EQ(session.waitForExit(), std::optional<int>(0));
    }
    // With the full-screen copy gone the same command works again, so no lock was left behind.
    EXPECT_EQ(run({"check"}).out, kFixtureFindings);
}

// True while some process holds a lock on the file that keeps an exclusive one out.
bool lockedByAnother(const fs::path& file) {
    // A flock lock belongs to the open file and not to the process, so this fresh descriptor
    // conflicts with a lock held anywhere else. A file that cannot be opened counts as not locked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // An exclusive request is refused by shared and exclusive locks alike, and LOCK_NB makes it
    // fail at once where it would otherwise wait. If it succeeds, the close below gives the lock
    // back.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST_F(CommandLineEndToEnd, TwoReadingJobsAtOnce) {
    std::vector<test::PlayerData> many;
    // The export of 2000 players is far larger than the 64 KiB a Linux pipe usually holds, so the
    // first job cannot finish until someone reads.
    for (std::size_t index = 0; index < 2000; ++index) many.push_back(fixturePlayers()[index % 3]);
    test::writeDataFile(dataFile(), many);
    // The first export fills the pipe that nobody reads yet and waits, holding its lock.
    StartedProgram first({{"export"}, dir.path(), {}});
    // The first job needs a moment to start and take its lock. The deadline keeps a job that never
    // does so from hanging the test, and the assertion after the loop then fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!lockedByAnother(dataFile()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(lockedByAnother(dataFile()));
    // Succeeds only if both jobs take shared locks; an exclusive one in either would shut the
    // other out.
    const ProgramResult second = run({"leaders", "--top", "1"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("JOHNSON, Mike"), std::string::npos);
    EXPECT_TRUE(lockedByAnother(dataFile()));  // the first is still running
    // Reading the pipe lets the first job write the rest, end and release its lock.
    const ProgramResult firstResult = first.finish();
    EXPECT_EQ(firstResult.status, 0) << firstResult.err;
    // One heading and 2000 players. No field in the fixture contains a line feed, so lines and
    // rows are the same number.
    EXPECT_EQ(std::count(firstResult.out.begin(), firstResult.out.end(), '\n'), 2001);
    EXPECT_FALSE(lockedByAnother(dataFile()));
}

// An import lists what it adds before it changes the file: standard output that cannot take
// the list fails the import with nothing changed, so that a script may run it again.
TEST_F(CommandLineEndToEnd, AnImportExitsZeroExactlyWhenItChangedTheFile) {
    { std::ofstream(dir / "roster.csv") << "last_name,first_name\nOkafor,Grace\n"; }
    // Kept for two purposes: to show that the failed imports changed nothing, and later as the
    // expected content of the backup.
    const std::vector<std::uint8_t> before = test::fileBytes(dataFile());
    for (const OutputTo output : {OutputTo::Closed, OutputTo::Full}) {
        // Without libfaketime, which takes the free descriptor 1 for itself when it loads.
        const ProgramResult result =
            runProgram({{"import", "players", "roster.csv"}, dir.path(), {}, output});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, output == OutputTo::Closed
                                  ? "bsktball: standard output: Bad file descriptor; nothing "
                                    "imported\n"
                                  : "bsktball: standard output: No space left on device; "
                                    "nothing imported\n");
        EXPECT_EQ(test::fileBytes(dataFile()), before);
        // A failed import must not make a backup either, as that could replace a good one with no
        // reason.
        EXPECT_FALSE(fs::exists(dir / "BSKTBALL.BAK"));
    }
    // The same import now succeeds, which shows that the failures left nothing in its way. The
    // control record and the three players take records 1 to 4, so the new player gets ID 5 and
    // the file grows by one record.
    const ProgramResult done = run({"import", "players", "roster.csv"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "ID 5: Okafor, Grace\n1 player added\n");
    EXPECT_EQ(test::fileBytes(dataFile()).size(), before.size() + kRecordSize);
    // The backup is the file as it was just before the import.
    EXPECT_EQ(test::fileBytes(dir / "BSKTBALL.BAK"), before);
}

// Exit 0 clean, 1 with findings, 2 when the check could not be made, as cmp and diff have it.
TEST_F(CommandLineEndToEnd, CheckTellsFindingsFromACheckThatCouldNotBeMade) {
    // The fixture without BROWN's stored ESC, which is a finding of its own.
    std::vector<std::uint8_t> sound = test::fileBytes(dataFile());
    const auto escape = std::find(sound.begin(), sound.end(), std::uint8_t{0x1B});
    ASSERT_NE(escape, sound.end());
    *escape = ' ';
    std::vector<std::uint8_t> damaged = sound;
    // Sets BROWN's free throws made, in record 3, to 50 of 2 attempted, which gives exactly one
    // finding.
    damaged[176 * 2 + static_cast<std::size_t>(NumberField::FTMade)] = 50;
    // A case changes the sound file with setUp and then states the whole outcome. Where the file
    // has findings and standard output is closed, the write error wins: 2 and not 1, because
    // nobody saw the findings.
    const struct {
        const char* name;
        std::function<void()> setUp;
        OutputTo output;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"clean", [] {}, OutputTo::Pipe, 0, "BSKTBALL.DAT: no findings in 4 records\n", ""},
        {"findings", [&] { test::writeFileBytes(dataFile(), damaged); }, OutputTo::Pipe, 1,
         "record 3: free throws made 50 above attempted 2\nBSKTBALL.DAT: 1 finding in 4 "
         "records\n",
         ""},
        {"findings, standard output closed", [&] { test::writeFileBytes(dataFile(), damaged); },
         OutputTo::Closed, 2, "", "bsktball: standard output: Bad file descriptor\n"},
        {"standard output full", [] {}, OutputTo::Full, 2, "",
         "bsktball: standard output: No space left on device\n"},
        {"missing", [&] { fs::remove(dataFile()); }, OutputTo::Pipe, 2, "", kFileNotFound},
        {"a directory",
         [&] {
             fs::remove(dataFile());
             fs::create_directory(dataFile());
         },
         OutputTo::Pipe, 2, "", "bsktball: BSKTBALL.DAT: is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The case before may have left a directory, a damaged file or nothing under this name, so
        // whatever is there goes before the sound file is written.
        fs::remove_all(dataFile(), ignored);
        test::writeFileBytes(dataFile(), sound);
        // Runs after the sound file is in place, since the cases alter or remove that file.
        c.setUp();
        const ProgramResult result = runProgram({{"check"}, dir.path(), {}, c.output});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }

    // The last case put a directory in place of the data file.
    std::error_code ignored;
    fs::remove_all(dataFile(), ignored);
    test::writeFileBytes(dataFile(), sound);
    // Close-on-exec matters here: a child that inherited this descriptor would share the lock and
    // could keep it after our close.
    const int held = ::open(dataFile().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // as a running full-screen copy holds it
    const ProgramResult locked = run({"check"});
    ::close(held);
    // A locked file was not checked, so this is 2, like a missing one.
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(locked.out, "");
    EXPECT_EQ(locked.err, kAlreadyOpen);
    const ProgramResult usage = run({"check", "extra"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.starts_with("bsktball: unexpected argument: extra\nUsage: "))
        << usage.err;
}

// Runs the program as a user whom permissions bind (root is let through them).
std::vector<std::string> permissionsBoundLauncher() {
    // Mode bits do not stop root, so the permission cases would succeed there. For other users an
    // empty launcher starts the program directly.
    if (::geteuid() != 0) return {};
    // Changes both ids and drops the extra groups, since any of them could still grant access.
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
}

// Each message names the file and what happened in words a user knows.
TEST_F(CommandLineEndToEnd, MessagesSayWhatHappened) {
    { std::ofstream(dir / "roster.csv") << "last_name\nOkafor\n"; }
    // The starting point for every case and the expected content after it.
    const std::vector<std::uint8_t> sound = test::fileBytes(dataFile());
    fs::permissions(dir.path(), fs::perms::all);  // the other user may work in it
    // setUp spoils one thing, and boundByPermissions marks the cases whose outcome depends on mode
    // bits, which must therefore not run as root.
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::vector<std::string> arguments;
        bool boundByPermissions;
        int status;
        std::string err;  // all of it, or the start of a usage error's
    } cases[] = {
        {"unreadable data file",
         [&] { fs::permissions(dataFile(), fs::perms::none); },
         {"export"},
         true,
         1,
         "bsktball: BSKTBALL.DAT: Permission denied\n"},
        {"unreadable data file, check",
         [&] { fs::permissions(dataFile(), fs::perms::none); },
         {"check"},
         true,
         2,
         "bsktball: BSKTBALL.DAT: Permission denied\n"},
        {"unreadable data file, import",
         [&] { fs::permissions(dataFile(), fs::perms::owner_read | fs::perms::others_read); },
         {"import", "players", "roster.csv"},
         true,
         1,
         "bsktball: BSKTBALL.DAT: Permission denied\n"},
        {"directory that cannot be listed",
         [&] {
             // Without read permission the names in the directory cannot be listed, while execute
             // permission still lets a file be opened by a known name. The message has to tell
             // this from a file that is itself unreadable.
             fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec |
                                             fs::perms::group_exec | fs::perms::others_exec);
         },
         {"report", "ids"},
         true,
         1,
         "bsktball: BSKTBALL.DAT: Permission denied (the directory cannot be listed)\n"},
        {"a directory as the data file",
         [&] {
             // Opening a directory for reading can succeed, so it takes a check of its own to give
             // this message.
             fs::remove(dataFile());
             fs::create_directory(dataFile());
         },
         {"leaders"},
         false,
         1,
         "bsktball: BSKTBALL.DAT: is a directory\n"},
        {"a directory as the data file, import",
         [&] {
             fs::remove(dataFile());
             fs::create_directory(dataFile());
         },
         {"import", "players", "roster.csv"},
         false,
         1,
         "bsktball: BSKTBALL.DAT: is a directory\n"},
        {"a dangling link as the data file",
         [&] {
             fs::remove(dataFile());
             // The target is relative and so lies in the test's directory, where the end of the
             // loop can see whether the link was followed and the file created.
             fs::create_symlink("gone.dat", dataFile());
         },
         {"export"},
         false,
         1,
         "bsktball: BSKTBALL.DAT: a symbolic link to a missing file\n"},
        {"a dangling link as the data file, import",
         [&] {
             fs::remove(dataFile());
             fs::create_symlink("gone.dat", dataFile());
         },
         {"import", "players", "roster.csv"},
         false,
         1,
         "bsktball: BSKTBALL.DAT: a symbolic link to a missing file\n"},
        {"a directory as the backup",
         [&] { fs::create_directory(dir / "BSKTBALL.BAK"); },
         {"import", "players", "roster.csv"},
         false,
         1,
         "bsktball: BSKTBALL.BAK: is a directory; the backup cannot be kept\n"},
        {"arguments in the order given",
         [] {},
         {"export", "-o", "x"},
         false,
         2,
         "bsktball: unexpected arguments: -o x\nUsage: "},
        {"an empty output name",
         [] {},
         {"export", "--output", ""},
         false,
         2,
         "bsktball: --output: no output file named\nUsage: "},
        {"an export destination",
         [] {},
         {"export", "--output", "nodir/x.csv"},
         false,
         1,
         "bsktball: Cannot open export destination nodir/x.csv: No such file or directory.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions come first, because the old files cannot be removed from a directory that
        // denies it.
        fs::permissions(dir.path(), fs::perms::all);
        std::error_code ignored;
        fs::remove_all(dataFile(), ignored);
        fs::remove_all(dir / "BSKTBALL.BAK", ignored);
        test::writeFileBytes(dataFile(), sound);
        // The file belongs to whoever runs the test, so the other user needs these bits; otherwise
        // every bound case would fail for that reason alone.
        fs::permissions(dataFile(), fs::perms::all);
        c.setUp();
        ProgramRun program{c.arguments, dir.path(), {}};
        if (c.boundByPermissions) program.launcher = permissionsBoundLauncher();
        const ProgramResult result = runProgram(program);
        // Restored before the checks below, which have to look into the directory.
        fs::permissions(dir.path(), fs::perms::all);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        // A usage error goes on with the full usage, so just its start is compared. The check of
        // an unreadable file also has status 2, but its message is complete and falls to the other
        // branch.
        if (c.status == 2 && c.err.ends_with("Usage: ")) {
            EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        // Skipped where the case put a directory or a dangling link under the name, as there is no
        // content to compare.
        if (fs::is_regular_file(dataFile())) {
            EXPECT_EQ(test::fileBytes(dataFile()), sound);
        }
        // Neither the target of the dangling link nor an output called "x" may appear; the second
        // would mean that "-o x" had been taken as an option.
        EXPECT_FALSE(fs::exists(dir / "gone.dat"));
        EXPECT_FALSE(fs::exists(dir / "x"));
    }
}

// No output replaces the program's own files: the backup by its name in any case, a hard
// link or a symbolic link to it, and the game log and its backup by name.
TEST_F(CommandLineEndToEnd, OutputsRefuseTheBackupAndTheGameLogByAnyName) {
    { std::ofstream(dir / "BSKTBALL.BAK") << "the backup"; }
    // A hard link is the same file under an unrelated name, so comparing names cannot catch it.
    fs::create_hard_link(dir / "BSKTBALL.BAK", dir / "hard.csv");
    fs::create_symlink("BSKTBALL.BAK", dir / "soft.csv");
    // The game log does not exist in this test. The link must still be recognised by the name it
    // points to, since writing through it would create the log.
    fs::create_symlink("bsktball.db", dir / "log.csv");
    // The name is given as typed and appears unchanged in the message, while the second field says
    // which of the program's files it stands for.
    const struct {
        std::string output;
        std::string what;
    } cases[] = {
        {"BSKTBALL.BAK", "the data file's backup"},
        {"bsktball.bak", "the data file's backup"},
        {"hard.csv", "the data file's backup"},
        {"soft.csv", "the data file's backup"},
        {"log.csv", "the game log"},
        {"Bsktball.Db.Bak", "the game log's backup"},
    };
    for (const auto& c : cases) {
        for (const std::string command : {"export", "report"}) {
            SCOPED_TRACE(command + " --output " + c.output);
            std::vector<std::string> arguments{command, "--output", c.output};
            // A report needs its kind directly after the command, giving report ids --output and
            // the name.
            if (command == "report") arguments.insert(arguments.begin() + 1, "ids");
            const ProgramResult result = run(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err,
                      "bsktball: " + std::string(command == "export" ? "Export" : "Report") +
                          " destination " + c.output + " is " + c.what + "; refused.\n");
            // Checked after every run, because a refusal that came after opening the output would
            // already have emptied the backup.
            EXPECT_EQ(fileText(dir / "BSKTBALL.BAK"), "the backup");
            EXPECT_FALSE(fs::exists(dir / "bsktball.db"));
        }
    }
}

}  // namespace
}  // namespace bsk::e2e
