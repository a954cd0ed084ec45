// The IDs listing, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/statistics_report_fixture.h"

namespace bsk::test {
namespace {

// A player takes two lines: the first fits these headings, the second holds the comment, indented
// by six characters to start under the last name.
constexpr std::string_view kColumns =
    "   ID Last Name/Comments   First Name           Team                 Games";

std::string header(int page, std::string_view team = kAllTeams) {
    return pageHeader(page, "IDs Listing for: " + std::string(team), kColumns);
}

// A comment as the player screens store it: 78 characters.
std::string storedComment(std::string_view text) {
    std::string comment(text);
    comment.resize(78, ' ');
    return comment;
}

// Jordan's fields are padded as stored by the screens, Bird's first name is not, and Lee has empty
// texts, which shows which columns the report pads by itself.
std::vector<PlayerData> players() {
    return {
        {.lastName = "Jordan              ",
         .firstName = "Michael             ",
         .team = storedTeam("Hawks"),
         .comments = storedComment("Good shooter"),
         .games = 12},
        {.lastName = "Bird                ",
         .firstName = "Larry",
         .team = storedTeam("Eagles"),
         .comments =
             "0123456789012345678901234567890123456789012345678901234567890123456789ABCDEFGH",
         .games = 0},
        {.lastName = "Lee", .firstName = "", .team = "", .comments = "", .games = -5},
    };
}

const std::string kJordan =
    "    2 Jordan               Michael              Hawks                   12\r\n"
    "      Good shooter                                                              \r\n";
// The first name is printed as stored, so the unpadded Larry pulls the team and games to the left.
// Of the 78 characters of the comment the first 74 are printed, ending at D, which fills the line
// to 80.
const std::string kBird =
    "    3 Bird                 Larry Eagles                   0\r\n"
    "      0123456789012345678901234567890123456789012345678901234567890123456789ABCD\r\n";
// The last name is right-aligned in 20 characters, while the empty first name and team leave only
// their separating spaces. An empty comment still gives its line, 80 spaces long.
const std::string kLee = "    4                  Lee      -5\r\n" + std::string(80, ' ') + "\r\n";

TEST(IdListReport, EveryPlayerWithComment) {
    ReportRun run(players());
    EXPECT_EQ(run.print(&StatisticsReports::IDLISTREPORT),
              header(1) + kJordan + kBird + kLee + "\f");
}

// A team that matches no player gives a header naming it and the closing form feed; this listing
// has no totals line.
TEST(IdListReport, EmptySelectionIsOnlyTheHeader) {
    ReportRun run(players());
    const std::string team = storedTeam("Bulls");
    EXPECT_EQ(run.print(&StatisticsReports::IDLISTREPORT, team), header(1, team) + "\f");
}

// The two lines of player id named X Y of team T with Games 1 and comment C.
std::string numberedPlayer(int id) {
    // The text is 36 + 80 characters and two line ends, 120 in all, so it fits with its terminator
    // as long as the ID has at most five digits.
    char line[128];
    std::snprintf(line, sizeof line, "%5d                    X Y T     1\r\n      %74s\r\n", id,
                  "C");
    return line;
}

std::vector<PlayerData> numberedPlayers(int count) {
    return std::vector<PlayerData>(
        static_cast<std::size_t>(count),
        PlayerData{.lastName = "X", .firstName = "Y", .team = "T", .comments = "C", .games = 1});
}

// The page break follows the 25th player at once and does not wait for a 26th: with exactly 25
// players the report ends with the header of an empty page 2.
TEST(IdListReport, TwentyFivePlayersFillAPage) {
    struct Case {
        int players;
        int onPageOne;
        int onPageTwo;  // -1: no second page
    };
    const Case cases[] = {{24, 24, -1}, {25, 25, 0}, {26, 25, 1}};
    for (const Case& page : cases) {
        SCOPED_TRACE(page.players);
        ReportRun run(numberedPlayers(page.players));
        std::string expected = header(1);
        // The first player has ID 2, and the numbering runs on across the page break.
        int id = 2;
        for (int index = 0; index < page.onPageOne; ++index) expected += numberedPlayer(id++);
        if (page.onPageTwo >= 0) expected += header(2);
        for (int index = 0; index < page.onPageTwo; ++index) expected += numberedPlayer(id++);
        EXPECT_EQ(run.print(&StatisticsReports::IDLISTREPORT), expected + "\f");
    }
}

TEST(IdListReport, PageNumbersFromOneHundred) {
    ReportRun run(numberedPlayers(5000));
    const std::string report = run.print(&StatisticsReports::IDLISTREPORT);
    // Page 100 begins after the 2,475th player, ID 2476.
    const std::string pageHundred =
        "\f03-07-24                 C O U R T T A L L Y : Basketball            Page 100\r\n";
    // 99 full pages hold 99 * 25 = 2475 players, and as IDs start at 2 the last of them is 2476.
    EXPECT_NE(report.find(numberedPlayer(2476) + pageHundred), std::string::npos);
    // Ties the header helper to the text written out above, so that a three-digit page number is
    // checked against literal characters.
    EXPECT_EQ(report.find(pageHundred), report.find(header(100)));
    EXPECT_NE(report.find(header(100) + numberedPlayer(2477)), std::string::npos);
    // 5,000 players fill 200 pages exactly; the header of page 201 ends the run.
    EXPECT_TRUE(report.ends_with(numberedPlayer(5001) + header(201) + "\f"));
}

}  // namespace
}  // namespace bsk::test
