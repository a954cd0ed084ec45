// The defensive statistics report, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/statistics_report_fixture.h"

namespace bsk::test {
namespace {

// Each number column is a space and five characters, right-aligned, after 18 characters for the
// name. The average texts in the tests are limited by that width of five.
constexpr std::string_view kColumns =
    "Last Name          GAMES BLOCK   Avg STEAL   Avg  REBS   Avg";

std::string header(int page, std::string_view team = kAllTeams) {
    return pageHeader(page, "Defensive Statistics for: " + std::string(team), kColumns);
}

// The totals follow a line holding a single space, and the form feed comes last, also when there
// are no player lines.
std::string body(const std::vector<std::string>& playerLines, std::string_view totalsLine) {
    std::string text;
    for (const std::string& line : playerLines) text += line + "\r\n";
    return text + " \r\n" + std::string(totalsLine) + "\r\n\f";
}

// The counts not set here print as 0, so a test's line varies only in games and blocks.
PlayerData games(std::int16_t played, std::int16_t blocks) {
    PlayerData player{.lastName = "X", .firstName = "Y"};
    player.games = played;
    player.blocks = blocks;
    return player;
}

// The players differ in how their names are stored: padded to 20 characters, longer than the
// column, starting with a space, or short and unpadded. Their counts cover 0 games, a negative
// count and an average too wide for its column.
std::vector<PlayerData> twoTeams() {
    return {
        {.lastName = "Jordan              ",
         .firstName = "Michael             ",
         .team = storedTeam("Hawks"),
         .games = 10,
         .blocks = 4,
         .steals = 25,
         .defRebounds = 33},
        {.lastName = "Bird                ",
         .firstName = "Larry               ",
         .team = storedTeam("Hawks"),
         .games = 5,
         .blocks = 2,
         .steals = 1,
         .defRebounds = 0},
        {.lastName = "Abdul-Jabbar Kareem",
         .firstName = " Kareem",
         .team = storedTeam("Eagles"),
         .games = 0,
         .blocks = 3,
         .defRebounds = 7},
        {.lastName = "Lee",
         .firstName = "",
         .team = storedTeam("hawks"),
         .games = 1,
         .blocks = -5,
         .steals = 1000,
         .defRebounds = 999},
    };
}

// The last name takes 15 characters, then come a space, the first character of the first name and
// a period. A stored name padded with spaces therefore looks left-aligned.
const std::string kJordan = "Jordan          M.    10     4   0.4    25   2.5    33   3.3";
const std::string kBird = "Bird            L.     5     2   0.4     1   0.2     0   0.0";
// The name is cut after 15 characters, and the initial is blank because the stored first name
// starts with a space. With 0 games the averages show 0.0.
const std::string kAbdul = "Abdul-Jabbar Ka  .     0     3   0.0     0   0.0     7   0.0";
// An unpadded short name is right-aligned in its 15 characters. 1000 steals in 1 game would give
// 1000.0, six characters in a column of five, so asterisks appear instead.
const std::string kLee = "            Lee  .     1    -5  -5.0  1000 *****   999 999.0";

// The bottom averages divide the summed counts by the summed games: 4 blocks in 16 games are 0.25,
// shown as 0.3, and 1026 steals are 64.1. They are not means of the players' averages.
TEST(DefensiveReport, EveryPlayerWithAveragesOfTheTotals) {
    ReportRun run(twoTeams());
    EXPECT_EQ(run.print(&StatisticsReports::DEFENSIVEREPORT),
              header(1) + body({kJordan, kBird, kAbdul, kLee},
                               "** TOTALS **          16     4   0.3  1026  64.1  1039  64.9"));
}

// A player with games of 0 or less gets averages of 0.0, but the totals line shows asterisks in
// the same situation, even where the count is 0 too.
TEST(DefensiveReport, NoGamesInTotalShowsNoAverages) {
    struct Case {
        const char* name;
        std::vector<PlayerData> players;
        std::vector<std::string> playerLines;
        std::string totalsLine;
    };
    const std::vector<Case> cases = {
        {"no players", {}, {}, "** TOTALS **           0     0 *****     0 *****     0 *****"},
        {"games 0 and less",
         {games(0, 3), games(-2, 4)},
         {"              X Y.     0     3   0.0     0   0.0     0   0.0",
          "              X Y.    -2     4   0.0     0   0.0     0   0.0"},
         "** TOTALS **          -2     7 *****     0 *****     0 *****"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ReportRun run(test.players);
        EXPECT_EQ(run.print(&StatisticsReports::DEFENSIVEREPORT),
                  header(1) + body(test.playerLines, test.totalsLine));
    }
}

// The limits of a five-character average: 999.0 and -99.9 just fit, while 1000.0 and -100.0 need
// six characters and become asterisks. The count beside it is still printed in full.
TEST(DefensiveReport, AverageTexts) {
    struct Case {
        std::int16_t games;
        std::int16_t blocks;
        const char* line;
        const char* totals;
    };
    const Case cases[] = {
        {4, 10, "              X Y.     4    10   2.5     0   0.0     0   0.0",
         "** TOTALS **           4    10   2.5     0   0.0     0   0.0"},
        {8, 5, "              X Y.     8     5   0.6     0   0.0     0   0.0",
         "** TOTALS **           8     5   0.6     0   0.0     0   0.0"},
        {1, 999, "              X Y.     1   999 999.0     0   0.0     0   0.0",
         "** TOTALS **           1   999 999.0     0   0.0     0   0.0"},
        {1, 1000, "              X Y.     1  1000 *****     0   0.0     0   0.0",
         "** TOTALS **           1  1000 *****     0   0.0     0   0.0"},
        {10, -999, "              X Y.    10  -999 -99.9     0   0.0     0   0.0",
         "** TOTALS **          10  -999 -99.9     0   0.0     0   0.0"},
        {1, -100, "              X Y.     1  -100 *****     0   0.0     0   0.0",
         "** TOTALS **           1  -100 *****     0   0.0     0   0.0"},
        {1, -10000, "              X Y.     1 -10000 *****     0   0.0     0   0.0",
         "** TOTALS **           1 -10000 *****     0   0.0     0   0.0"},
    };
    // With a single player the totals equal that player's figures, so each case checks the same
    // average on both lines.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        ReportRun run({games(test.games, test.blocks)});
        EXPECT_EQ(run.print(&StatisticsReports::DEFENSIVEREPORT),
                  header(1) + body({test.line}, test.totals));
    }
}

// Twice 32767 is 65534, which a 16-bit sum would turn into -2; the average 65534 / 65534 also
// needs the full sums.
TEST(DefensiveReport, TotalsDoNotWrap) {
    ReportRun run({games(32767, 32767), games(32767, 32767)});
    EXPECT_EQ(run.print(&StatisticsReports::DEFENSIVEREPORT),
              header(1) + body({"              X Y. 32767 32767   1.0     0   0.0     0   0.0",
                                "              X Y. 32767 32767   1.0     0   0.0     0   0.0"},
                               "** TOTALS **       65534 65534   1.0     0   0.0     0   0.0"));
}

}  // namespace
}  // namespace bsk::test
