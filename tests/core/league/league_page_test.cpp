/*
 * Builds small data files and game logs in a temporary folder and checks the season page that
 * readLeaguePage makes from several files together. SetUp writes the folders, the data files and
 * the logs; a test then picks folders by name, opens them through league and passes the result on
 * with a team selection, a date and options. Without a split, the players' figures come from the
 * data files and the standings from the logs; with a split, both come from the logged games in its
 * range. Some tests also render the page with seasonPageHtml, and leagueTitle is tested alone,
 * without the fixture.
 */
#include "core/league/league_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamelog/game_log.h"
#include "core/gamelog/game_log_fixture.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk::test {
namespace {

// Two teams' files: the Lions (two players, two games, one without the opponent's score) and
// the Hawks (one player, one game), and a third file without a log, of players of no team.
class LeaguePage : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"lions", "hawks", "free"})
            std::filesystem::create_directory(dir / name);
        // The first player of a file has ID 2 and the next ID 3, so the log lines below name Smith
        // as 2 and Doe as 3.
        writeDataFile(dir / "lions" / kDataFileName, {{.lastName = "Smith",
                                                       .team = padded("Lions", 20),
                                                       .games = 2,
                                                       .ftAttempts = 9,
                                                       .ftMade = 7,
                                                       .fgAttempts = 10,
                                                       .fgMade = 5,
                                                       .assists = 4},
                                                      {.lastName = "Doe",
                                                       .team = padded("Lions", 20),
                                                       .games = 1,
                                                       .ftAttempts = 2,
                                                       .ftMade = 1,
                                                       .assists = 2}});
        writeDataFile(dir / "hawks" / kDataFileName, {{.lastName = "Roe",
                                                       .team = padded("Hawks", 20),
                                                       .games = 1,
                                                       .ftAttempts = 5,
                                                       .ftMade = 5,
                                                       .fgAttempts = 4,
                                                       .fgMade = 4}});
        writeDataFile(dir / "free" / kDataFileName, {{.lastName = "Solo", .games = 3}});
        GameLog lions(dir / "lions" / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // The opponent comes first and the file's own team last; the Hawks' log below holds the
        // same meeting with the names swapped.
        Game first = gameOn("2026-01-03", "Hawks", "Lions");
        first.opponentScore = 10;  // 12-10 W
        // Smith scores 4 + 2 * 3 = 10 and Doe 0 + 2 * 1 = 2, which makes the team's 12 points; no
        // team score is set directly.
        add(lions, first, {lineOf(2, 4, 5, 3, 5), lineOf(3, 0, 1, 1, 2)});
        Game second = gameOn("2026-01-10", "Owls", "Lions");
        second.opponentScore.reset();  // 9 points, no result
        add(lions, second, {lineOf(2, 3, 4, 3, 5)});
        GameLog hawks(dir / "hawks" / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        Game third = gameOn("2026-01-03", "Lions", "Hawks");
        third.opponentScore = 12;  // 13-12 W
        add(hawks, third, {lineOf(2, 5, 5, 4, 4)});
    }

    static void add(GameLog& log, const Game& game, const std::vector<GameLine>& lines) {
        // addGame returns what setState needs to find the game, so adding and marking as Applied
        // are one step here.
        log.setState(log.addGame(game, lines, "0000000000000000"), GameState::Applied);
    }

    // The order of names is the order of the files, and so of the players and team totals on the
    // page.
    std::vector<LeagueFile> league(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back((dir / name).string());
        return openLeague(paths);
    }

    // GoogleTest makes a new fixture for each test, so a test may damage a file in here without
    // affecting the others.
    TempDir dir;
};

TEST_F(LeaguePage, HoldsEveryFilesPlayersTheStandingsAndEachTeamsTotals) {
    const SeasonPage page = readLeaguePage(league({"lions", "hawks", "free"}), "ALL", {2026, 2, 1});
    ASSERT_TRUE(page.league);
    EXPECT_EQ(page.league->files, 3u);
    // File after file, each player with its own file's ID.
    ASSERT_EQ(page.players.size(), 4u);
    EXPECT_EQ(playerName(page.players[0]), "Smith");
    EXPECT_EQ(page.players[1].id, 3);
    EXPECT_EQ(playerName(page.players[2]), "Roe");
    EXPECT_EQ(page.players[2].id, 2);
    // IDs start again at 2 in each file, so an ID alone does not identify a player of the league.
    EXPECT_EQ(page.players[3].id, 2);
    // The sum of the players' games, 2 + 1 + 1 + 3, not a number of games played by teams.
    EXPECT_EQ(page.totals.games, 7);
    EXPECT_TRUE(page.games.empty());  // the games of several files are in the standings

    const std::vector<TeamStanding>& standings = page.league->standings;
    ASSERT_EQ(standings.size(), 2u);
    EXPECT_EQ(standings[0].team, "Hawks");  // 1-0, the Lions 1-0 too: by name
    EXPECT_EQ(standings[0].pointsFor, 13);
    EXPECT_EQ(standings[0].pointsAgainst, 12);
    EXPECT_EQ(standings[1].team, "Lions");
    EXPECT_EQ(standings[1].games, 2);
    EXPECT_EQ(standings[1].wins, 1);
    // The 9 points of the game without an opponent's score are left out; that game counts in games
    // and noScore only.
    EXPECT_EQ(standings[1].pointsFor, 12);
    EXPECT_EQ(standings[1].pointsAgainst, 10);
    EXPECT_EQ(standings[1].noScore, 1);

    // The players' figures summed per team; G the team's games in the logs where there are.
    const std::vector<TeamTotals>& teams = page.league->teams;
    ASSERT_EQ(teams.size(), 3u);
    EXPECT_EQ(teams[0].team, "Lions");
    EXPECT_TRUE(teams[0].perTeamGame);
    // Smith's 2 games and Doe's 1 would add up to 3, but the log holds 2 team games, and the
    // averages divide by those: 18 / 2 = 9.0 points and (4 + 2) / 2 = 3.0 assists.
    EXPECT_EQ(teams[0].totals.games, 2);
    EXPECT_EQ(teams[0].totals.ftm, 8);
    EXPECT_EQ(teams[0].totals.pts, 8 + 2 * 5);
    EXPECT_EQ(columnText(teams[0].totals, ExportColumn::Ppg), "9.0");
    EXPECT_EQ(columnText(teams[0].totals, ExportColumn::Apg), "3.0");
    EXPECT_EQ(teams[1].team, "Hawks");
    EXPECT_EQ(teams[1].totals.games, 1);
    EXPECT_EQ(teams[1].totals.pts, 13);
    EXPECT_EQ(teams[2].team, "");  // no team, no log: its players' games
    EXPECT_FALSE(teams[2].perTeamGame);
    EXPECT_EQ(teams[2].totals.games, 3);

    // The default title: the teams' names; the page shows it.
    EXPECT_EQ(page.title, "Lions, Hawks");
    const std::string html = seasonPageHtml(page);
    EXPECT_NE(html.find("<h1>Lions, Hawks</h1>"), std::string::npos);
    EXPECT_NE(html.find("4 players \u00B7 3 data files"), std::string::npos);
    EXPECT_NE(html.find("<section id=\"standings\">"), std::string::npos);
    EXPECT_NE(html.find("<section id=\"team-totals\">"), std::string::npos);
    EXPECT_NE(html.find(">(no team)</td>"), std::string::npos);
    EXPECT_LT(html.find("id=\"standings\""), html.find("id=\"points-chart\""));
}

TEST_F(LeaguePage, ATeamSelectedHasItsOwnGamesAndTitle) {
    // The selection is the team name padded to 20 characters, as the data files hold it; the
    // standings give it back without the padding.
    const SeasonPage page = readLeaguePage(league({"lions", "hawks"}), padded("Hawks", 20),
                                           {2026, 2, 1}, {.title = std::nullopt});
    EXPECT_EQ(page.title, std::nullopt);  // the team's page is titled by the team
    ASSERT_EQ(page.players.size(), 1u);
    ASSERT_EQ(page.league->standings.size(), 1u);
    EXPECT_EQ(page.league->standings[0].team, "Hawks");
    const SeasonPage titled =
        readLeaguePage(league({"lions", "hawks"}), "ALL", {2026, 2, 1}, {.title = "Cup <2026>"});
    // The page keeps the title as given; escaping happens only when the HTML is written.
    EXPECT_EQ(titled.title, "Cup <2026>");
    EXPECT_NE(seasonPageHtml(titled).find("<h1>Cup &lt;2026&gt;</h1>"), std::string::npos);
}

TEST_F(LeaguePage, ASplitTakesItsGamesForTheStandingsAndTheFigures) {
    Split split;
    // This leaves only the Lions' game of the 10th: Doe and the Hawks have no line in it, and
    // Smith's 9 points are 3 + 2 * 3 from the log instead of his data file's totals.
    split.games.since = "2026-01-05";
    const SeasonPage page =
        readLeaguePage(league({"lions", "hawks"}), "ALL", {2026, 2, 1}, {.split = split});
    ASSERT_EQ(page.players.size(), 1u);  // Smith alone has a line after the 5th
    EXPECT_EQ(page.players[0].pts, 9);
    ASSERT_EQ(page.league->standings.size(), 1u);
    EXPECT_EQ(page.league->standings[0].noScore, 1);
    // A split needs every file's log.
    EXPECT_THROW(readLeaguePage(league({"lions", "free"}), "ALL", {2026, 2, 1}, {.split = split}),
                 LeagueError);
}

TEST_F(LeaguePage, ALogThatCannotBeReadIsNamed) {
    // Bytes that form no database stand in for the Hawks' log, while the Lions' log stays
    // readable, so the message has to name the right one.
    writeFileBytes(dir / "hawks" / "BSKTBALL.DB", std::vector<std::uint8_t>(4096, 'x'));
    try {
        readLeaguePage(league({"lions", "hawks"}), "ALL", {2026, 2, 1});
        FAIL() << "no error";
    } catch (const LeagueError& error) {
        EXPECT_TRUE(
            std::string(error.what()).starts_with((dir / "hawks" / "BSKTBALL.DB").string() + ": "))
            << error.what();
    }
}

// Empty names are skipped, up to three names are joined in the order given, and with four the
// title falls back to the general word.
TEST(LeagueTitle, TheTeamsJoinedOrLeague) {
    EXPECT_EQ(leagueTitle({}), "League");
    EXPECT_EQ(leagueTitle({""}), "League");
    EXPECT_EQ(leagueTitle({"Lions"}), "Lions");
    EXPECT_EQ(leagueTitle({"Lions", "", "Hawks"}), "Lions, Hawks");
    EXPECT_EQ(leagueTitle({"Lions", "Hawks", "Eagles"}), "Lions, Hawks, Eagles");
    EXPECT_EQ(leagueTitle({"Lions", "Hawks", "Eagles", "Owls"}), "League");
}

}  // namespace
}  // namespace bsk::test
