// The built program in a real terminal printing its reports: through the main menu, the
// REPORTS Menu and the Team Selection Screen to a file, to the print spooler and to NUL, the
// menu after each report, and destinations that fail or name the data file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixture_players.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/scoped_path.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

using test::fileText;
using test::padded;

// Three players of two teams, stored as the player screens store them. BROWN's first name
// holds the code page 437 byte 0x82 (e acute).
std::vector<test::PlayerData> fixturePlayers() {
    const test::PlayerData johnson = hawksJohnson("Team captain, shoots well from the left corner");

    test::PlayerData williamson =
        test::storedPlayer("WILLIAMSONSMITHERS", "Ann", "Eagles", "Transfer from the north");
    williamson.games = 4;
    williamson.ftAttempts = 3;
    williamson.ftMade = 2;
    williamson.threeAttempts = 8;
    williamson.threeMade = 1;
    williamson.offRebounds = 6;
    williamson.assists = 9;
    williamson.blocks = 1;
    williamson.steals = 3;
    williamson.defRebounds = 9;
    williamson.fouls = 7;
    williamson.turnovers = 5;

    test::PlayerData brown = hawksBrown("Injured, has not played yet");
    brown.fgAttempts = 4;
    brown.fgMade = 2;
    brown.offRebounds = 1;
    brown.assists = 2;
    brown.blocks = 3;
    brown.defRebounds = 2;
    brown.fouls = 1;
    return {johnson, williamson, brown};
}

// One page: the six header lines, the given lines, each ended by CR LF, and the form feed.
std::string onePage(std::string_view title, std::string_view columns,
                    const std::vector<std::string>& body) {
    std::string page = "03-14-26  " + std::string(15, ' ') + "C O U R T T A L L Y : Basketball" +
                       std::string(12, ' ') + "Page  1\r\n";
    page += "          Season statistics for basketball players \r\n";
    page += "\r\n";
    page += std::string(title) + "\r\n";
    page += " \r\n";
    page += std::string(columns) + "\r\n";
    for (const std::string& line : body) page += line + "\r\n";
    return page + "\f";
}

const std::string kOffensiveColumns =
    "Last Name          FTA FTM   FT% FGA FGM   FG% 3PA 3PM   3P% REB AST";
const std::string kDefensiveColumns =
    "Last Name          GAMES BLOCK   Avg STEAL   Avg  REBS   Avg";
const std::string kPersonalColumns =
    "Last Name          GAMES FOULS   Avg TRNOV   Avg  REBS   Avg   PTS   Avg ";
const std::string kIdColumns =
    "   ID Last Name/Comments   First Name           Team                 Games";

std::string offensiveAll() {
    return onePage("Offensive Statistics for: ALL", kOffensiveColumns,
                   {
                       "JOHNSON         M.  20  15 0.750  50  25 0.500  10   4 0.400  12  30",
                       "WILLIAMSONSMITH A.   3   2 0.667   0   0 0.000   8   1 0.125   6   9",
                       "BROWN           L.   2   1 0.500   4   2 0.500   0   0 0.000   1   2",
                       " ",
                       "** TOTALS **        25  18 0.720  54  27 0.500  18   5 0.278  19  41",
                   });
}

std::string defensiveHawks() {
    return onePage("Defensive Statistics for: " + padded("Hawks", 20), kDefensiveColumns,
                   {
                       "JOHNSON         M.    10     5   0.5     8   0.8    40   4.0",
                       "BROWN           L.     0     3   0.0     0   0.0     2   0.0",
                       " ",
                       "** TOTALS **          10     8   0.8     8   0.8    42   4.2",
                   });
}

// A team typed in another case than stored selects nobody.
std::string defensiveLowerCaseHawks() {
    return onePage("Defensive Statistics for: " + padded("hawks", 20), kDefensiveColumns,
                   {
                       " ",
                       "** TOTALS **           0     0 *****     0 *****     0 *****",
                   });
}

std::string personalAll() {
    return onePage("Personal Statistics for: ALL", kPersonalColumns,
                   {
                       "JOHNSON         M.    10    22   2.2    17   1.7    52   5.2    77   7.7 ",
                       "WILLIAMSONSMITH A.     4     7   1.8     5   1.3    15   3.8     5   1.3 ",
                       "BROWN           L.     0     1   0.0     0   0.0     3   0.0     5   0.0 ",
                       " ",
                       "** TOTALS **          14    30   2.1    22   1.6    70   5.0    87   6.2",
                   });
}

std::string idLine(std::string_view id, std::string_view last, std::string_view first,
                   std::string_view team, std::string_view games) {
    return std::string(id) + " " + padded(last, 20) + " " + padded(first, 20) + " " +
           padded(team, 20) + " " + std::string(games);
}

std::string commentLine(std::string_view comment) {
    return "      " + padded(comment, 74);
}

std::string idListEagles() {
    return onePage("IDs Listing for: " + padded("Eagles", 20), kIdColumns,
                   {
                       idLine("    3", "WILLIAMSONSMITHERS", "Ann", "Eagles", "    4"),
                       commentLine("Transfer from the north"),
                   });
}

std::string idListAll() {
    return onePage("IDs Listing for: ALL", kIdColumns,
                   {
                       idLine("    2", "JOHNSON", "Mike", "Hawks", "   10"),
                       commentLine("Team captain, shoots well from the left corner"),
                       idLine("    3", "WILLIAMSONSMITHERS", "Ann", "Eagles", "    4"),
                       commentLine("Transfer from the north"),
                       idLine("    4", "BROWN",
                              "L\x82"
                              "a",
                              "Hawks", "    0"),
                       commentLine("Injured, has not played yet"),
                   });
}

std::string rowAt(const std::vector<std::string>& rows, int row) {
    return static_cast<std::size_t>(row) <= rows.size() ? rows[static_cast<std::size_t>(row - 1)]
                                                        : std::string();
}

struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

// The REPORTS Menu as the terminal shows it (trailing blanks are not captured).
constexpr PlacedText kReportsMenuTexts[] = {
    {1, 1, "03-14-26"},
    {1, 30, "B A S K E T B A L L"},
    {2, 34, "REPORTS Menu"},
    {5, 10, "F1  - Print Offensive Statistics"},
    {6, 10, "F2  - Print Defensive Statistics"},
    {7, 10, "F3  - Print Personal Statistics"},
    {8, 10, "F4  - Print LIST of IDs on file"},
    {9, 10, "ESC - RETURN to MAIN MENU"},
    {12, 1, "Press the key associated with the desired function."},
    {14, 17, "Ready your printer before making your choice."},
};

class ReportsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { test::writeDataFile(dataFile(), fixturePlayers()); }

    fs::path dataFile() const { return dir / "BSKTBALL.DAT"; }

    // Waits for the whole REPORTS Menu with this message (empty: none) on row 22.
    static bool reportsMenuShown(const TmuxSession& session, std::string_view message = {}) {
        return session.waitFor([message](const std::vector<std::string>& rows) {
            for (const PlacedText& placed : kReportsMenuTexts) {
                if (textFrom(rowAt(rows, placed.row), placed.column, placed.text.size()) !=
                    placed.text) {
                    return false;
                }
            }
            return rowAt(rows, 22) == message;
        });
    }

    // Waits until the 20 cells of the input field on row hold text and blanks after it.
    static bool fieldShows(const TmuxSession& session, int row, std::string_view text) {
        return session.waitFor([row, text](const std::vector<std::string>& rows) {
            std::string cells = textFrom(rowAt(rows, row), 47, 20);
            cells.erase(cells.find_last_not_of(' ') + 1);
            return cells == text;
        });
    }

    static void openReportsMenu(TmuxSession& session) {
        ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
        session.sendKeys({"F4"});
        ASSERT_TRUE(reportsMenuShown(session)) << session.screen();
    }

    // The report's key at the REPORTS Menu, then on the Team Selection Screen: the team typed
    // over a blanked field (empty: the field left as it is), the destination likewise, Enter.
    static void runReport(TmuxSession& session, std::string_view key, std::string_view team,
                          std::string_view destination) {
        session.sendKeys({key});
        ASSERT_TRUE(session.waitForTextAt(2, 29, "Team Selection Screen")) << session.screen();
        ASSERT_TRUE(session.waitForTextAt(12, 47, "PRN:")) << session.screen();
        if (!team.empty()) {
            session.sendKeys({"C-End"});
            session.typeText(team);
            ASSERT_TRUE(fieldShows(session, 10, team)) << session.screen();
        }
        if (!destination.empty()) {
            session.sendKeys({"Tab", "C-End"});
            session.typeText(destination);
            ASSERT_TRUE(fieldShows(session, 12, destination)) << session.screen();
        }
        session.sendKeys({"Enter"});
    }

    // ESC back to the main menu, which shows the players on file, and ESC there ends the run
    // (which also lets faketime remove its semaphore, left behind when it is killed).
    static void leaveToMainMenuAndEnd(TmuxSession& session) {
        session.sendKeys({"Escape"});
        EXPECT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
        EXPECT_TRUE(
            session.waitForTextAt(14, 1, "Number of records currently on file is ====>     3"))
            << session.screen();
        EXPECT_FALSE(session.waitForExit(0ms).has_value());
        session.sendKeys({"Escape"});
        EXPECT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();
    }

    test::TempDir dir;
};

TEST_F(ReportsEndToEnd, EachReportOneAfterAnotherToAFileThatHoldsOnlyTheLatest) {
    const struct {
        const char* key;
        const char* team;  // typed into the team field; empty: ALL left as it is
        std::string expected;
    } reports[] = {
        {"F1", "", offensiveAll()},        {"F3", "", personalAll()},
        {"F2", "Hawks", defensiveHawks()}, {"F2", "hawks", defensiveLowerCaseHawks()},
        {"F4", "Eagles", idListEagles()},  {"F4", "", idListAll()},
    };
    TmuxSession session(dir.path());
    ASSERT_NO_FATAL_FAILURE(openReportsMenu(session));
    for (const auto& report : reports) {
        SCOPED_TRACE(std::string(report.key) + " " + report.team);
        ASSERT_NO_FATAL_FAILURE(runReport(session, report.key, report.team, "e2e.txt"));
        ASSERT_TRUE(reportsMenuShown(session)) << session.screen();
        EXPECT_EQ(fileText(dir / "e2e.txt"), report.expected);
    }
    leaveToMainMenuAndEnd(session);
}

TEST_F(ReportsEndToEnd, FailingOrRefusedDestinationsBringBackTheMenuWithTheirMessage) {
    const struct {
        const char* key;
        const char* destination;
        const char* message;
    } failures[] = {
        {"F1", "nodir/x.txt",
         "Cannot open report destination nodir/x.txt: No such file or directory."},
        {"F2", ".", "Cannot open report destination .: Is a directory."},
        {"F3", "BSKTBALL.DAT", "Report destination BSKTBALL.DAT is the data file; refused."},
        {"F4", "./bsktball.dat", "Report destination ./bsktball.dat is the data file; refused."},
        {"F1", "bsktball.bak",
         "Report destination bsktball.bak is the data file's backup; refused."},
    };
    const std::string dataBefore = fileText(dataFile());
    TmuxSession session(dir.path());
    ASSERT_NO_FATAL_FAILURE(openReportsMenu(session));
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.destination);
        ASSERT_NO_FATAL_FAILURE(runReport(session, failure.key, "", failure.destination));
        ASSERT_TRUE(reportsMenuShown(session, failure.message)) << session.screen();
        EXPECT_EQ(fileText(dataFile()), dataBefore);
    }
    EXPECT_FALSE(fs::exists(dir / "nodir"));
    EXPECT_FALSE(fs::exists(dir / "bsktball.dat"));
    EXPECT_FALSE(fs::exists(dir / "bsktball.bak"));

    // The program goes on: the next report prints whole, and the message is gone.
    ASSERT_NO_FATAL_FAILURE(runReport(session, "F1", "", "e2e.txt"));
    ASSERT_TRUE(reportsMenuShown(session)) << session.screen();
    EXPECT_EQ(fileText(dir / "e2e.txt"), offensiveAll());
    EXPECT_EQ(fileText(dataFile()), dataBefore);
    leaveToMainMenuAndEnd(session);
}

TEST_F(ReportsEndToEnd, PrinterNamesGoToTheSpoolerAsUtf8AndNulWritesNothing) {
    // A stand-in spooler first on PATH: it keeps what it is given.
    test::TempDir bin;
    const fs::path printed = bin / "printed";
    {
        std::ofstream script(bin / "lp");
        script << "#!/bin/sh\ncat > '" << printed.string() << "'\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const test::ScopedPath searchPath(bin.path().string() + ":" +
                                      (path != nullptr ? path : "/usr/bin:/bin"));

    // The same bytes with e acute (0x82) as its UTF-8 pair.
    std::string utf8Report = idListAll();
    const std::size_t acute = utf8Report.find('\x82');
    ASSERT_NE(acute, std::string::npos);
    utf8Report.replace(acute, 1, "\xC3\xA9");
    const struct {
        const char* destination;  // empty: PRN: left as it is
        bool spooled;
    } cases[] = {
        {"", true},
        {"lpt1", true},
        {"NUL", false},
        {"nul:", false},
    };
    TmuxSession session(dir.path());
    ASSERT_NO_FATAL_FAILURE(openReportsMenu(session));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        fs::remove(printed);
        ASSERT_NO_FATAL_FAILURE(runReport(session, "F4", "", c.destination));
        ASSERT_TRUE(reportsMenuShown(session)) << session.screen();
        if (c.spooled) {
            EXPECT_EQ(fileText(printed), utf8Report);
        } else {
            EXPECT_FALSE(fs::exists(printed));
        }
    }
    // Nothing but the data file in the program's directory: no file named after a device.
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        entries.push_back(entry.path().filename());
    }
    EXPECT_EQ(entries, std::vector<fs::path>{"BSKTBALL.DAT"});
    leaveToMainMenuAndEnd(session);
}

// A spooler that fails says why: the first line it wrote to its standard error ends the
// message on the REPORTS Menu, and on standard error for the command line.
TEST_F(ReportsEndToEnd, AFailingSpoolerTellsWhy) {
    test::TempDir bin;
    {
        std::ofstream script(bin / "lp");
        script << "#!/bin/sh\ncat > /dev/null\n"
               << "echo 'lp: Error - No default destination.' >&2\n"
               << "echo 'lp: a second line' >&2\nexit 1\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string searchPath = bin.path().string() + ":/usr/bin:/bin";
    const std::string message =
        "lp failed with status 1 for PRN:: lp: Error - No default destination.";
    const std::string dataBefore = fileText(dataFile());

    {
        const test::ScopedPath path(searchPath);
        TmuxSession session(dir.path());
        ASSERT_NO_FATAL_FAILURE(openReportsMenu(session));
        ASSERT_NO_FATAL_FAILURE(runReport(session, "F4", "", ""));
        ASSERT_TRUE(reportsMenuShown(session, message)) << session.screen();
        leaveToMainMenuAndEnd(session);
    }

    std::vector<std::string> environment = fixedClockEnvironment();
    environment.push_back("PATH=" + searchPath);
    const ProgramResult run =
        runProgram({{"report", "ids", "--output", "PRN:"}, dir.path(), environment});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "bsktball: " + message + "\n");
    EXPECT_EQ(fileText(dataFile()), dataBefore);
}

}  // namespace
}  // namespace bsk::e2e
