// The offensive statistics report, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/statistics_report_fixture.h"

namespace bsk::test {
namespace {

// Attempts stand before makes in each group. Counts have three characters and ratios five, which
// leaves room for 9.999 at most.
constexpr std::string_view kColumns =
    "Last Name          FTA FTM   FT% FGA FGM   FG% 3PA 3PM   3P% REB AST";

std::string header(int page, std::string_view team = kAllTeams) {
    return pageHeader(page, "Offensive Statistics for: " + std::string(team), kColumns);
}

// The end of the report: a line with one space, the totals and a form feed. It is kept apart from
// the player lines because a page header can come between them.
std::string closing(std::string_view totalsLine) {
    return " \r\n" + std::string(totalsLine) + "\r\n\f";
}

std::string lines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    return joined;
}

// Attempts come first, then makes, as in the printed columns; the other figures print as 0.
PlayerData freeThrows(std::int16_t attempts, std::int16_t made) {
    PlayerData player{.lastName = "X", .firstName = "Y"};
    player.ftAttempts = attempts;
    player.ftMade = made;
    return player;
}

// Without attempts a ratio is 0.000 on the totals line too, where the averages of the defensive
// and personal reports show asterisks.
TEST(OffensiveReport, EmptyFileHasTotalsOfZero) {
    ReportRun run(std::vector<PlayerData>{});
    EXPECT_EQ(run.print(&StatisticsReports::OFFENSIVEREPORT),
              header(1) +
                  closing("** TOTALS **         0   0 0.000   0   0 0.000   0   0 0.000   0   0"));
}

// The players cover 0 makes, makes without attempts, a ratio of 1.000 and groups left at 0,
// together with padded, overlong and unpadded names.
std::vector<PlayerData> twoTeams() {
    return {
        {.lastName = "Jordan              ",
         .firstName = "Michael             ",
         .team = storedTeam("Hawks"),
         .ftAttempts = 2,
         .ftMade = 1,
         .fgAttempts = 10,
         .fgMade = 5,
         .threeAttempts = 4,
         .threeMade = 1,
         .offRebounds = 3,
         .assists = 7},
        {.lastName = "Bird                ",
         .firstName = "Larry               ",
         .team = storedTeam("Eagles"),
         .ftAttempts = 8,
         .ftMade = 0,
         .fgAttempts = 20,
         .fgMade = 9,
         .threeAttempts = 3,
         .threeMade = 3,
         .offRebounds = 12,
         .assists = 4},
        {.lastName = "Abdul-Jabbar Kareem",
         .firstName = " Kareem",
         .team = storedTeam("Hawks"),
         .ftAttempts = 0,
         .ftMade = 3,
         .fgAttempts = 3,
         .fgMade = 1,
         .threeAttempts = 3,
         .threeMade = 2},
        {.lastName = "Lee",
         .firstName = "",
         .team = storedTeam("hawks"),
         .ftAttempts = 1,
         .ftMade = 1,
         .offRebounds = 1,
         .assists = 1},
    };
}

const std::string kJordan = "Jordan          M.   2   1 0.500  10   5 0.500   4   1 0.250   3   7";
const std::string kBird = "Bird            L.   8   0 0.000  20   9 0.450   3   3 1.000  12   4";
// 3 makes with 0 attempts give 0.000 instead of a division by zero; 1 of 3 and 2 of 3 show the
// rounding to three decimals.
const std::string kAbdul = "Abdul-Jabbar Ka  .   0   3 0.000   3   1 0.333   3   2 0.667   0   0";
const std::string kLee = "            Lee  .   1   1 1.000   0   0 0.000   0   0 0.000   1   1";

// Each ratio at the bottom is taken from the summed columns: 5 of 11 free throws and 15 of 33
// field goals both give 0.455, and 6 of 10 three-pointers give 0.600. Abdul's 3 makes without
// attempts count in the 5.
TEST(OffensiveReport, EveryPlayerInIdOrderWithTotalsOfTheSums) {
    ReportRun run(twoTeams());
    EXPECT_EQ(run.print(&StatisticsReports::OFFENSIVEREPORT),
              header(1) + lines({kJordan, kBird, kAbdul, kLee}) +
                  closing("** TOTALS **        11   5 0.455  33  15 0.455  10   6 0.600  16  12"));
}

struct RatioCase {
    const char* name;
    std::vector<PlayerData> players;
    std::vector<std::string> playerLines;
    std::string totalsLine;
};

// The ratio has five characters: 19 / 2 = 9.500 fits, but 25 / 2 = 12.500 and -1 / 2 = -0.500 need
// six and become asterisks. Attempts below zero are treated like none and give 0.000. In the last
// case the totals are 1 / 10 = 0.100, not 0.250, the mean of the two players' ratios.
TEST(OffensiveReport, RatioTexts) {
    const std::vector<RatioCase> cases = {
        {"too large to fit",
         {freeThrows(2, 25)},
         {"              X Y.   2  25 *****   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **         2  25 *****   0   0 0.000   0   0 0.000   0   0"},
        {"negative",
         {freeThrows(2, -1)},
         {"              X Y.   2  -1 *****   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **         2  -1 *****   0   0 0.000   0   0 0.000   0   0"},
        {"negative attempts",
         {freeThrows(-2, 1)},
         {"              X Y.  -2   1 0.000   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **        -2   1 0.000   0   0 0.000   0   0 0.000   0   0"},
        {"largest that fits",
         {freeThrows(2, 19)},
         {"              X Y.   2  19 9.500   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **         2  19 9.500   0   0 0.000   0   0 0.000   0   0"},
        {"rounded half up",
         {freeThrows(3, 2)},
         {"              X Y.   3   2 0.667   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **         3   2 0.667   0   0 0.000   0   0 0.000   0   0"},
        {"totals from the sums",
         {freeThrows(2, 1), freeThrows(8, 0)},
         {"              X Y.   2   1 0.500   0   0 0.000   0   0 0.000   0   0",
          "              X Y.   8   0 0.000   0   0 0.000   0   0 0.000   0   0"},
         "** TOTALS **        10   1 0.100   0   0 0.000   0   0 0.000   0   0"},
    };
    for (const RatioCase& ratio : cases) {
        SCOPED_TRACE(ratio.name);
        ReportRun run(ratio.players);
        EXPECT_EQ(run.print(&StatisticsReports::OFFENSIVEREPORT),
                  header(1) + lines(ratio.playerLines) + closing(ratio.totalsLine));
    }
}

// A count longer than three digits is printed whole and pushes the rest of its line to the right;
// only ratios are replaced by asterisks. The sums 33767 and 33766 are beyond a 16-bit number, and
// their ratio, 0.99997, rounds to 1.000.
TEST(OffensiveReport, LongNumbersWidenTheirLineAndTotalsDoNotWrap) {
    ReportRun run({freeThrows(1000, 999), freeThrows(32767, 32767)});
    EXPECT_EQ(
        run.print(&StatisticsReports::OFFENSIVEREPORT),
        header(1) +
            lines({"              X Y. 1000 999 0.999   0   0 0.000   0   0 0.000   0   0",
                   "              X Y. 32767 32767 1.000   0   0 0.000   0   0 0.000   0   0"}) +
            closing("** TOTALS **       33767 33766 1.000   0   0 0.000   0   0 0.000   0   0"));
}

// The page break comes right after the 50th player. With exactly 50 the second page has a header
// and the totals but no player, while 49 players and their totals stay on one page.
TEST(OffensiveReport, FiftyPlayersFillAPage) {
    const std::string line =
        "              X Y.   2   1 0.500   0   0 0.000   0   0 0.000   0   0\r\n";
    struct PageCase {
        int players;
        int onPageOne;
        int onPageTwo;  // -1: no second page
        const char* totals;
    };
    const PageCase cases[] = {
        {49, 49, -1, "** TOTALS **        98  49 0.500   0   0 0.000   0   0 0.000   0   0"},
        {50, 50, 0, "** TOTALS **       100  50 0.500   0   0 0.000   0   0 0.000   0   0"},
        {51, 50, 1, "** TOTALS **       102  51 0.500   0   0 0.000   0   0 0.000   0   0"},
    };
    for (const PageCase& page : cases) {
        SCOPED_TRACE(page.players);
        // Copies of one player are enough, as this report prints no ID; the totals grow by 2
        // attempts and 1 make per player, for example 102 and 51 for 51 players.
        ReportRun run(
            std::vector<PlayerData>(static_cast<std::size_t>(page.players), freeThrows(2, 1)));
        std::string expected = header(1);
        for (int index = 0; index < page.onPageOne; ++index) expected += line;
        if (page.onPageTwo >= 0) expected += header(2);
        for (int index = 0; index < page.onPageTwo; ++index) expected += line;
        // The totals need no page break of their own; they follow whatever was printed last, be it
        // a player or the header of page 2.
        expected += closing(page.totals);
        EXPECT_EQ(run.print(&StatisticsReports::OFFENSIVEREPORT), expected);
    }
}

}  // namespace
}  // namespace bsk::test
