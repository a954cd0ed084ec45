// Splits as processes: export (CSV, JSON, the season page) and leaders with --last, --since,
// --until, --site, --kind and --opponent take their figures from the game log's lines of those
// games; without a log such a job fails and makes none.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "core/gamelog/game_log_fixture.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

using test::gameOn;
using test::lineOf;

// ID, games and points of a row.
using Row = std::array<std::int64_t, 3>;

// Runs the built program against a data file whose season totals are deliberately unlike the games
// in the log, so a figure shows which of the two it came from. The fixture writes the data file
// before every test, and tests that need games add the log themselves with writeLog, which leaves
// the others free to check a missing or unreadable one. Commands then go through run, whose exit
// status, output and error text are compared with figures worked out by hand from the logged
// lines. Status 1 stands for a job that failed, 2 for arguments that were refused.
class SplitsEndToEnd : public ::testing::Test {
  protected:
    // Adams (2), Baker (3) and Bench (5) of the Hawks, Owlish (4) of the Owls; 30 games and 90
    // points each on file. The log: three Hawks games and one Owls game applied, one pending.
    void SetUp() override {
        std::vector<test::PlayerData> players;
        // The order here fixes the IDs that the log lines and expected rows use: the first player
        // stored gets 2, so Owlish is 4 and Bench 5.
        for (const auto& [last, team] :
             {std::pair{"Adams", "Hawks"}, std::pair{"Baker", "Hawks"}, std::pair{"Owlish", "Owls"},
              std::pair{"Bench", "Hawks"}}) {
            test::PlayerData player = test::storedPlayer(last, "A", team, "");
            player.games = 30;
            // Free throws count one point, so 90 made give the 90 points. No split comes near 30
            // games and 90 points, so a command that ignored its options would be noticed.
            player.ftAttempts = player.ftMade = 90;
            players.push_back(player);
        }
        test::writeDataFile(dir / kDataFileName, players);
    }

    // The log is closed when this returns, before a test starts the program on the same file.
    void writeLog() const {
        GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // The opponent comes before the team whose players have the lines: this is the Hawks
        // playing at the Eagles.
        Game away = gameOn("2026-01-10", "Eagles", "Hawks");
        away.site = GameSite::Away;
        Game playoff = gameOn("2026-01-15", "Owls", "Hawks");
        playoff.kind = GameKind::Playoff;
        // Points: Adams 5, 8, 8; Baker 2, 2; Owlish 9.
        applied(log, gameOn("2026-01-05", "Owls", "Hawks"),
                {lineOf(2, 1, 2, 2, 4), lineOf(3, 0, 0, 1, 3)});
        // After the ID come made and attempted free throws, field goals and threes. Adams has 3
        // free throws, 1 field goal and 1 three, so 3 + 2 + 3 = 8 points; Baker has 2 free throws
        // for 2.
        applied(log, away, {lineOf(2, 3, 4, 1, 2, 1, 3), lineOf(3, 2, 2, 0, 1)});
        applied(log, playoff, {lineOf(2, 2, 2, 3, 5)});
        applied(log, gameOn("2026-01-07", "Hawks", "Owls"), {lineOf(4, 1, 1, 4, 4)});
        // Added without the state change, so it stays pending. It is the latest game and would
        // give Adams 27 points, so counting it by mistake would upset his figures in almost any
        // split.
        log.addGame(gameOn("2026-01-20", "Owls", "Hawks"), {lineOf(2, 9, 9, 9, 9)},
                    "0123456789abcdef");
    }

    // addGame alone leaves a game pending; what it returns is handed to setState to make the game
    // count.
    static void applied(GameLog& log, const Game& game, const std::vector<GameLine>& lines) {
        log.setState(log.addGame(game, lines, "0123456789abcdef"), GameState::Applied);
    }

    // The program works in the test's own directory, so bare names such as BSKTBALL.DB and
    // page.html in arguments and messages refer to files there.
    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments), dir.path(), fixedClockEnvironment()});
    }

    // The id, games and pts columns of each CSV row.
    static std::vector<Row> csvRows(const std::string& csv) {
        std::vector<Row> rows;
        std::istringstream lines(csv);
        std::string line;
        std::getline(lines, line);  // the header
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::istringstream fields(line);
            for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
            rows.push_back(
                {std::stoll(cells.at(0)), std::stoll(cells.at(4)), std::stoll(cells.at(28))});
        }
        return rows;
    }

    // GoogleTest builds a new fixture object for each test, so a log written by one test is not
    // there for the next.
    test::TempDir dir;
};

TEST_F(SplitsEndToEnd, EachSplitOptionTakesTheLinesOfItsGames) {
    writeLog();
    // The last games are counted per player: with --last 2 Adams has 8 + 8 = 16 from January 10
    // and 15, while Owlish has his single game. Bench has no lines and drops out of every split.
    // Both date limits include their own day. With --opponent OWLS --last 1 Baker keeps his
    // January 5 game, though his latest was against the Eagles, so the opponent is applied before
    // the count.
    const struct {
        std::vector<std::string> options;
        std::vector<Row> rows;
    } cases[] = {
        {{}, {{2, 30, 90}, {3, 30, 90}, {4, 30, 90}, {5, 30, 90}}},  // the data file's totals
        {{"--last", "2"}, {{2, 2, 16}, {3, 2, 4}, {4, 1, 9}}},
        {{"--last=1", "--team", "Hawks"}, {{2, 1, 8}, {3, 1, 2}}},
        {{"--since", "2026-01-07", "--until", "2026-01-10"}, {{2, 1, 8}, {3, 1, 2}, {4, 1, 9}}},
        {{"--since", "2026-01-15"}, {{2, 1, 8}}},
        {{"--until", "2026-01-05"}, {{2, 1, 5}, {3, 1, 2}}},
        {{"--site", "away"}, {{2, 1, 8}, {3, 1, 2}}},
        {{"--kind", "playoff"}, {{2, 1, 8}}},
        {{"--kind", "exhibition"}, {}},
        {{"--opponent", " owls "}, {{2, 2, 13}, {3, 1, 2}}},
        {{"--opponent", "OWLS", "--last", "1"}, {{2, 1, 8}, {3, 1, 2}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"export", "--format", "csv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProgramResult result = run(arguments);
        const std::string name = ::testing::PrintToString(c.options);
        ASSERT_EQ(result.status, 0) << name << result.err;
        EXPECT_EQ(result.err, "") << name;
        EXPECT_TRUE(result.out.starts_with("id,last_name,")) << name;
        // Comparing whole vectors also checks the order by ID and that no further player appears.
        // An exhibition split matches no game, yet succeeds with just the header.
        EXPECT_EQ(csvRows(result.out), c.rows) << name;
    }
}

TEST_F(SplitsEndToEnd, TheJsonTheSeasonPageAndTheLeadersTakeTheSplitToo) {
    writeLog();
    const ProgramResult json = run({"export", "--format", "json", "--last", "2"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json rows = nlohmann::json::parse(json.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["last_name"], "Adams");
    EXPECT_EQ(rows[0]["games"], 2);
    EXPECT_EQ(rows[0]["pts"], 16);
    // The average is worked out from the split too: 16 points in 2 games, not 90 in 30.
    EXPECT_EQ(rows[0]["ppg"], 8.0);

    // Adams's latest game is January 15 and Baker's January 10, so one game per player still makes
    // two games on the page.
    const ProgramResult page =
        run({"export", "--format", "html", "--team", "Hawks", "--last", "1"});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_NE(page.out.find("<section id=\"games\">"), std::string::npos);
    EXPECT_NE(page.out.find("<details class=\"game-log\" id=\"log-2\">"), std::string::npos);
    EXPECT_EQ(page.out.find("id=\"log-5\""), std::string::npos);
    EXPECT_NE(page.out.find(" \u00B7 2 players \u00B7 2 games</p>"), std::string::npos);

    const ProgramResult leaders = run({"leaders", "--last", "3", "--by", "pts"});
    ASSERT_EQ(leaders.status, 0) << leaders.err;
    EXPECT_EQ(leaders.out,
              "Rank  ID  Name       Team   Games  pts\n"
              "   1   2  Adams, A   Hawks      3   21\n"
              "   2   4  Owlish, A  Owls       1    9\n"
              "   3   3  Baker, A   Hawks      2    4\n");
    // The minimum is held against games in the split: Owlish has 30 on file but 1 here, so he is
    // left out. Without --by the ranking is by points per game, 21 / 3 = 7.0 for Adams.
    const ProgramResult fewer = run({"leaders", "--last", "3", "--min-games", "2"});
    // The name column is one character narrower than above, since it fits the longest name listed.
    EXPECT_EQ(fewer.out,
              "Rank  ID  Name      Team   Games  ppg\n"
              "   1   2  Adams, A  Hawks      3  7.0\n"
              "   2   3  Baker, A  Hawks      2  2.0\n");
}

TEST_F(SplitsEndToEnd, ASplitWithoutAGameLogFailsAndMakesNone) {
    const std::string noLog =
        "bsktball: BSKTBALL.DB: no game log (import box scores with bsktball import games)\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"export", "--last", "2"},
          {"export", "--format", "json", "--site", "home"},
          {"export", "--format", "html", "--kind", "playoff", "--output", "page.html"},
          {"leaders", "--opponent", "Owls"}}) {
        const ProgramResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << arguments.front();
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, noLog);
    }
    // The failed job must not leave an empty or partial page behind.
    EXPECT_FALSE(fs::exists(dir / "page.html"));
    // Without a split the page needs no log; no job made one.
    EXPECT_EQ(run({"export", "--format", "html"}).status, 0);
    EXPECT_FALSE(fs::exists(dir / "BSKTBALL.DB"));
    EXPECT_FALSE(fs::exists(dir / "BSKTBALL.DB-wal"));
}

TEST_F(SplitsEndToEnd, ALogThatIsNotOneFailsTheJobNamingIt) {
    test::writeFileBytes(dir / "BSKTBALL.DB", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'o', 'g'});
    // The second command has no split and would succeed with no log at all, but a log that exists
    // is read for the page, so a bad one fails it.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"export", "--last", "2"}, {"export", "--format", "html"}}) {
        const ProgramResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << arguments.back();
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("bsktball: BSKTBALL.DB: ")) << result.err;
    }
}

TEST_F(SplitsEndToEnd, BadSplitValuesAreUsageErrors) {
    // With a good log in place, the bad value is the one thing that can stop these commands.
    writeLog();
    // The two bad dates fail differently: 2026-02-30 has the right form but no such day exists,
    // while 2026-1-5 is a real day without its leading zeros.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"export", "--last", "0"}, "--last: 0 is not a whole number of 1 or more"},
        {{"leaders", "--last", "x"}, "--last: x is not a whole number of 1 or more"},
        {{"export", "--since", "2026-02-30"}, "--since: 2026-02-30 is not a date (YYYY-MM-DD)"},
        {{"export", "--until", "2026-1-5"}, "--until: 2026-1-5 is not a date (YYYY-MM-DD)"},
        {{"export", "--since", "2026-02-01", "--until", "2026-01-31"},
         "--since: 2026-02-01 is after the --until, 2026-01-31"},
        {{"export", "--site", "moon"}, "--site"},
        {{"leaders", "--kind", "friendly"}, "--kind"},
        {{"export", "--min-games", "2"},
         "--min-games: only the season page (--format html) has a chart"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.out, "");
        // A part of the error text is enough, so the --site and --kind cases require just the
        // option's name and leave the rest of the wording open.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Usage: "), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace bsk::e2e
