/*
 * Checks the standings drawn from logged games and the HTML section that shows them. loggedGames
 * writes games to a log in a temporary directory, marks them applied and reads them back as
 * summaries, so that a team's points come from its players' lines; standingsOf groups the
 * summaries by team and appendStandingsSection renders the rows. The log's name within the
 * directory is fixed, so two separate sets of games need two directories.
 */
#include "core/exports/season_standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gamelog/game_log.h"
#include "core/gamelog/game_log_fixture.h"
#include "support/temp_dir.h"

namespace bsk::test {
namespace {

// A game of team against opponentScore (none: not known) whose one line scores points (free
// throws made).
struct Played {
    std::string team;
    std::optional<std::int64_t> opponentScore;
    std::int64_t points;
};

// The games logged as applied games of a game log in dir, read back as the page reads them.
std::vector<GameSummary> loggedGames(const TempDir& dir, const std::vector<Played>& games) {
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    int day = 1;
    for (const Played& played : games) {
        // One day per game keeps the dates apart and in the given order. Days below 10 get a zero
        // in front, because the date is text of fixed width.
        Game game = gameOn("2026-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day),
                           "Rivals", played.team);
        ++day;
        game.opponentScore = played.opponentScore;
        // Two players' lines: the team's points are their sum.
        const std::vector<GameLine> lines{lineOf(2, played.points - 1, played.points, 0, 0),
                                          lineOf(3, 1, 1, 0, 0)};
        // For 61 points player 2 makes 60 free throws and player 3 makes 1, so points must be at
        // least 1. The state is set because the games are read back through appliedGames.
        log.setState(log.addGame(game, lines, "0000000000000000"), GameState::Applied);
    }
    return log.appliedGames();
}

TEST(SeasonStandings, EachTeamsRecordAndPointsFromItsGames) {
    TempDir dir;
    // The opponent's score stands before the team's own. The Lions win 61-50 and 55-45 and lose
    // 30-40; the Hawks lose 60-70, tie 58-58 and have a game without a result, as the Owls do.
    const std::vector<GameSummary> games = loggedGames(dir, {{"Lions", 50, 61},
                                                             {"Hawks", 70, 60},
                                                             {"Lions", 40, 30},
                                                             {"Lions", 45, 55},
                                                             {"Hawks", 58, 58},
                                                             {"Hawks", std::nullopt, 90},
                                                             {"Owls", std::nullopt, 20}});
    ASSERT_EQ(games.size(), 7u);
    EXPECT_EQ(games[0].teamPoints, 61);  // the lines summed
    const std::vector<TeamStanding> standings = standingsOf(games);
    ASSERT_EQ(standings.size(), 3u);
    // Lions 2-1 (.667) above Hawks 0-1-1 (.250); the Owls, without a result, last.
    EXPECT_EQ(standings[0].team, "Lions");
    EXPECT_EQ(standings[0].games, 3);
    EXPECT_EQ(standings[0].wins, 2);
    EXPECT_EQ(standings[0].losses, 1);
    EXPECT_EQ(standings[0].ties, 0);
    EXPECT_EQ(standings[0].pointsFor, 61 + 30 + 55);
    EXPECT_EQ(standings[0].pointsAgainst, 50 + 40 + 45);
    EXPECT_EQ(standings[0].noScore, 0);
    EXPECT_DOUBLE_EQ(*standings[0].winShare(), 2.0 / 3);
    // A game without the opponent's score is in G and no score, not in the record nor the
    // points.
    EXPECT_EQ(standings[1].team, "Hawks");
    EXPECT_EQ(standings[1].games, 3);
    EXPECT_EQ(standings[1].wins, 0);
    EXPECT_EQ(standings[1].losses, 1);
    EXPECT_EQ(standings[1].ties, 1);
    EXPECT_EQ(standings[1].pointsFor, 60 + 58);
    EXPECT_EQ(standings[1].pointsAgainst, 70 + 58);
    EXPECT_EQ(standings[1].noScore, 1);
    // A tie counts as half a win: (0 + 0.5) / 2 = 0.25. The game without a score is not in the
    // divisor.
    EXPECT_DOUBLE_EQ(*standings[1].winShare(), 0.25);
    EXPECT_EQ(standings[2].team, "Owls");
    EXPECT_EQ(standings[2].games, 1);
    // Without a decided game there is nothing to divide by, so the share is absent and not 0. The
    // 20 points scored are not counted either.
    EXPECT_EQ(standings[2].decided(), 0);
    EXPECT_EQ(standings[2].pointsFor, 0);
    EXPECT_FALSE(standings[2].winShare());
}

TEST(SeasonStandings, EqualSharesGoByNameAndTheOrderIsExact) {
    TempDir dir;
    // Zebras 1-0 and Ants 2-0 share 1.000; Bees 2-1 (.667) above Cats 1-1 (.500).
    const std::vector<TeamStanding> standings = standingsOf(loggedGames(dir, {{"Zebras", 1, 2},
                                                                              {"Cats", 1, 2},
                                                                              {"Bees", 1, 2},
                                                                              {"Ants", 1, 2},
                                                                              {"Bees", 1, 2},
                                                                              {"Cats", 9, 2},
                                                                              {"Ants", 1, 2},
                                                                              {"Bees", 9, 2}}));
    std::vector<std::string> order;
    for (const TeamStanding& team : standings) order.push_back(team.team);
    // Ants come before Zebras although Zebras were logged first, so the order does not rest on
    // first appearance.
    EXPECT_EQ(order, (std::vector<std::string>{"Ants", "Zebras", "Bees", "Cats"}));
    EXPECT_TRUE(standingsOf({}).empty());
}

TEST(SeasonStandings, TheTableSaysHowGamesWithoutAScoreCount) {
    TempDir dir;
    std::string html;
    appendStandingsSection(
        html, standingsOf(loggedGames(dir, {{"A & B", 50, 61}, {"Owls", std::nullopt, 20}})));
    EXPECT_NE(html.find("<table class=\"standings sortable\">"), std::string::npos);
    // 61 - 50 is shown as +11 with its sign, while data-v holds the bare number.
    EXPECT_NE(html.find("<tr><td>A &amp; B</td><td>1</td><td>1</td><td>0</td><td data-v=\"1\">"
                        "1.000</td><td>61</td><td>50</td><td data-v=\"11\">+11</td><td>0</td>"
                        "</tr>"),
              std::string::npos)
        << html;
    // The Owls' 20 points are left out, so points for, points against and the difference are 0,
    // and a difference of 0 has no plus sign.
    EXPECT_NE(html.find("<tr><td>Owls</td><td>1</td><td>0</td><td>0</td><td class=\"none\">"
                        "\u2013</td><td>0</td><td>0</td><td data-v=\"0\">0</td><td>1</td></tr>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find(">No score</th>"), std::string::npos);
    EXPECT_NE(html.find("1 game has no opponent's score"), std::string::npos);
    EXPECT_EQ(html.find(">T</th>"), std::string::npos);  // no ties, no column

    // Every score known: no column and no note; a tie brings its column.
    TempDir other;
    // The section is appended to html, so the earlier one has to go first, or the searches for
    // absent texts would find it.
    html.clear();
    appendStandingsSection(html,
                           standingsOf(loggedGames(other, {{"Lions", 50, 61}, {"Lions", 40, 40}})));
    EXPECT_EQ(html.find("No score"), std::string::npos);
    EXPECT_EQ(html.find("no opponent's score"), std::string::npos);
    EXPECT_NE(html.find(">T</th>"), std::string::npos);
    // One win and one tie make (1 + 0.5) / 2 = 0.75. A share below 1 is shown without its leading
    // zero.
    EXPECT_NE(html.find("<td data-v=\"0.75\">.750</td>"), std::string::npos) << html;

    html.clear();
    appendStandingsSection(html, {});
    EXPECT_NE(html.find("No games in the game logs"), std::string::npos);
}

}  // namespace
}  // namespace bsk::test
