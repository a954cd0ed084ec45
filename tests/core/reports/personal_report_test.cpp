// The personal statistics report, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/statistics_report_fixture.h"

namespace bsk::test {
namespace {

// The space at the end is part of the output: the headings and the player lines have it, the
// totals line has not. An editor that trims spaces inside these strings would break the tests.
constexpr std::string_view kColumns =
    "Last Name          GAMES FOULS   Avg TRNOV   Avg  REBS   Avg   PTS   Avg ";

std::string header(int page, std::string_view team = kAllTeams) {
    return pageHeader(page, "Personal Statistics for: " + std::string(team), kColumns);
}

std::string body(const std::vector<std::string>& playerLines, std::string_view totalsLine) {
    std::string text;
    for (const std::string& line : playerLines) text += line + "\r\n";
    return text + " \r\n" + std::string(totalsLine) + "\r\n\f";
}

// The third player has counts but 0 games, and the test for missing averages picks him by his
// index, so the order matters.
std::vector<PlayerData> twoTeams() {
    return {
        {.lastName = "Jordan              ",
         .firstName = "Michael             ",
         .team = storedTeam("Eagles"),
         .games = 4,
         .ftMade = 5,
         .fgMade = 10,
         .threeMade = 2,
         .offRebounds = 6,
         .defRebounds = 9,
         .fouls = 10,
         .turnovers = 3},
        {.lastName = "Bird                ",
         .firstName = "Larry               ",
         .team = storedTeam("Hawks"),
         .games = 2,
         .fgMade = 5,
         .fouls = 1},
        {.lastName = "Abdul-Jabbar Kareem",
         .firstName = " Kareem",
         .team = storedTeam("Eagles"),
         .games = 0,
         .ftMade = 7,
         .offRebounds = 1,
         .defRebounds = 1,
         .fouls = 3,
         .turnovers = 2},
        {.lastName = "Lee",
         .firstName = "",
         .team = storedTeam("Hawks"),
         .games = 3,
         .ftMade = 1,
         .fgMade = 5,
         .threeMade = 3},
    };
}

// Rebounds are offensive plus defensive, 6 + 9 = 15. Points are 5 free throws + 2 * 10 field goals
// + 3 * 2 three-pointers = 31, so threes are counted on top of the field goals. In 4 games that is
// 3.75 and 7.75, shown as 3.8 and 7.8.
const std::string kJordan =
    "Jordan          M.     4    10   2.5     3   0.8    15   3.8    31   7.8 ";
const std::string kBird =
    "Bird            L.     2     1   0.5     0   0.0     0   0.0    10   5.0 ";
const std::string kAbdul =
    "Abdul-Jabbar Ka  .     0     3   0.0     2   0.0     2   0.0     7   0.0 ";
const std::string kLee =
    "            Lee  .     3     0   0.0     0   0.0     0   0.0    20   6.7 ";

// The averages come from the sums over 9 games: 14 fouls give 1.6, 17 rebounds 1.9 and 68 points
// 7.6.
TEST(PersonalReport, EveryPlayerWithAveragesOfTheTotals) {
    ReportRun run(twoTeams());
    EXPECT_EQ(run.print(&StatisticsReports::PERSONALREPORT),
              header(1) +
                  body({kJordan, kBird, kAbdul, kLee},
                       "** TOTALS **           9    14   1.6     5   0.6    17   1.9    68   7.6"));
}

// Both an empty file and a file whose players have 0 games in total show asterisks at the bottom,
// though the player's own line shows 0.0.
TEST(PersonalReport, NoGamesInTotalShowsNoAverages) {
    ReportRun run(std::vector<PlayerData>{});
    EXPECT_EQ(run.print(&StatisticsReports::PERSONALREPORT),
              header(1) + body({},
                               "** TOTALS **           0     0 *****     0 *****     0 "
                               "*****     0 *****"));
    ReportRun noGames({twoTeams()[2]});
    EXPECT_EQ(noGames.print(&StatisticsReports::PERSONALREPORT),
              header(1) +
                  body({kAbdul},
                       "** TOTALS **           0     3 *****     2 *****     2 *****     7 *****"));
}

// Here the figures of one player already exceed 32767: 32767 + 32767 = 65534 rebounds and 10 + 2 *
// 30000 + 3 * 1000 = 63010 points. The totals 131068 and 126020 exceed an unsigned 16-bit number
// as well, and their six digits widen the line.
TEST(PersonalReport, ReboundsAndPointsDoNotWrap) {
    const PlayerData big{.lastName = "X",
                         .firstName = "Y",
                         .games = 100,
                         .ftMade = 10,
                         .fgMade = 30000,
                         .threeMade = 1000,
                         .offRebounds = 32767,
                         .defRebounds = 32767};
    ReportRun run({big, big});
    EXPECT_EQ(
        run.print(&StatisticsReports::PERSONALREPORT),
        header(1) +
            body({"              X Y.   100     0   0.0     0   0.0 65534 655.3 63010 630.1 ",
                  "              X Y.   100     0   0.0     0   0.0 65534 655.3 63010 630.1 "},
                 "** TOTALS **         200     0   0.0     0   0.0 131068 655.3 126020 630.1"));
}

}  // namespace
}  // namespace bsk::test
