/*
 * Checks figures taken from a chosen part of the game log instead of the stored totals, and the
 * export, leaders and season page built on them. The fixture writes a data file and a game log
 * that disagree on purpose, so a result shows which of the two it came from. A Split names the
 * games, splitTotals adds up their lines per player, and the totals are passed on by pointer; a
 * null pointer means the stored totals. The last test covers the short texts for scores, opponents
 * and win-loss records without any file.
 */
#include "core/exports/player_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exports/leaders.h"
#include "core/exports/player_export.h"
#include "core/exports/season_games.h"
#include "core/exports/season_page.h"
#include "core/gamelog/game_log_fixture.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;
using test::padded;

// Every game of the fixture is added with this digest, so nothing tested here tells games apart by
// it.
constexpr std::string_view kDigest = "0123456789abcdef";

// Players 2 and 3 of the Hawks and 4 of the Owls with lines in the log, 5 of the Hawks without;
// their stored totals are far from what the lines add up to.
// A split made by set.
Split with(void (*set)(Split&)) {
    // A plain function pointer is enough, since the lambdas passed in capture nothing; it lets a
    // table entry build its Split in place.
    Split split;
    set(split);
    return split;
}

class SplitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<test::PlayerData> players;
        for (const auto& [last, team] :
             {std::pair{"Adams", "Hawks"}, std::pair{"Baker", "Hawks"}, std::pair{"Owlish", "Owls"},
              std::pair{"Bench", "Hawks"}}) {
            test::PlayerData player = test::storedPlayer(last, "A", team, "");
            player.games = 30;
            // 90 points in 30 games for everyone, far above what the lines give.
            player.ftAttempts = player.ftMade = 90;
            players.push_back(player);
        }
        test::writeDataFile(dir_ / kDataFileName, players);
        file_.open(DataFile::Access::ReadShared);
        ASSERT_EQ(file_.status(), file_status::Ok);

        GameLog log(dir_ / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        // The games are added in the order 5, 10, 15 and 7 January, so a result sorted by date
        // cannot come from the order of adding alone.
        Game away = gameOn("2026-01-10", "Eagles", "Hawks");
        away.site = GameSite::Away;
        away.opponentScore = 70;
        // Spelled with a small letter and trailing blanks to show that opponents match regardless
        // of both.
        Game playoff = gameOn("2026-01-15", "owls  ", "Hawks");
        playoff.site = GameSite::Neutral;
        playoff.kind = GameKind::Playoff;
        Game home = gameOn("2026-01-05", "Owls", "Hawks");
        // The Hawks' lines add up to 5 + 2 = 7 points, so this is a 7-5 win.
        home.opponentScore = 5;
        Game owls = gameOn("2026-01-07", "Hawks", "Owls");
        // Player 4 alone scores 9, a 9-3 win for the Owls.
        owls.opponentScore = 3;
        applied(log, home, {lineOf(2, 1, 2, 2, 4), lineOf(3, 0, 0, 1, 3)});
        applied(log, away, {lineOf(2, 3, 4, 1, 2, 1, 3), lineOf(3, 2, 2, 0, 1)});
        applied(log, playoff, {lineOf(2, 2, 2, 3, 5)});
        applied(log, owls, {lineOf(4, 1, 1, 4, 4)});
        // Not applied: in none of the figures.
        log.addGame(gameOn("2026-01-20", "Owls", "Hawks"), {lineOf(2, 9, 9, 9, 9)}, kDigest);
        // Opened only now, when the log has been written; the tests themselves just read it.
        log_.emplace(dir_ / "BSKTBALL.DB", GameLog::Access::ReadOnly);
    }

    static void applied(GameLog& log, const Game& game, const std::vector<GameLine>& lines) {
        // Adding a game is not enough for it to count: it must also be set to Applied.
        log.setState(log.addGame(game, lines, kDigest), GameState::Applied);
    }

    // ID, games and points of each player of the split.
    std::vector<std::array<std::int64_t, 3>> figures(const std::optional<Split>& split,
                                                     std::string_view team = "ALL") {
        // Without a split the totals stay empty and are not used, because the call below then
        // passes a null pointer. Passing the empty totals instead would leave out every player, as
        // the "no game" case shows.
        const SplitTotals totals = split ? splitTotals(*log_, *split) : SplitTotals{};
        std::vector<std::array<std::int64_t, 3>> result;
        forEachPlayerFigures(file_, team, "EXPORT", split ? &totals : nullptr,
                             [&](const PlayerFigures& each) {
                                 result.push_back({each.id, each.games, each.pts});
                             });
        return result;
    }

    test::TempDir dir_;
    DataFile file_{dir_.path()};
    std::optional<GameLog> log_;
};

TEST_F(SplitTest, WithoutASplitTheFiguresAreTheStoredTotals) {
    using Row = std::array<std::int64_t, 3>;
    // Player 5 is listed here although the log has no line for it.
    EXPECT_EQ(figures(std::nullopt),
              (std::vector<Row>{{2, 30, 90}, {3, 30, 90}, {4, 30, 90}, {5, 30, 90}}));
}

TEST_F(SplitTest, EachOptionChoosesItsGamesAndPlayersWithoutALineAreLeftOut) {
    using Row = std::array<std::int64_t, 3>;
    // Points of the lines: player 2 5, 8, 8; player 3 2, 2; player 4 9.
    const struct Case {
        const char* name;
        Split split;
        std::vector<Row> expected;
    } cases[] = {
        {"every game", with([](Split&) {}), {{2, 3, 21}, {3, 2, 4}, {4, 1, 9}}},
        {"last 2", with([](Split& s) { s.lastGames = 2; }), {{2, 2, 16}, {3, 2, 4}, {4, 1, 9}}},
        {"last 1", with([](Split& s) { s.lastGames = 1; }), {{2, 1, 8}, {3, 1, 2}, {4, 1, 9}}},
        {"since and until, both days included",
         with([](Split& s) {
             s.games.since = "2026-01-07";
             s.games.until = "2026-01-10";
         }),
         {{2, 1, 8}, {3, 1, 2}, {4, 1, 9}}},
        {"since alone", with([](Split& s) { s.games.since = "2026-01-15"; }), {{2, 1, 8}}},
        {"until alone",
         with([](Split& s) { s.games.until = "2026-01-05"; }),
         {{2, 1, 5}, {3, 1, 2}}},
        {"away", with([](Split& s) { s.games.site = GameSite::Away; }), {{2, 1, 8}, {3, 1, 2}}},
        {"playoff", with([](Split& s) { s.games.kind = GameKind::Playoff; }), {{2, 1, 8}}},
        {"opponent, case and trailing blanks ignored",
         with([](Split& s) { s.games.opponent = "OWLS   "; }),
         {{2, 2, 13}, {3, 1, 2}}},
        {"last 1 among the games against the Owls",
         with([](Split& s) {
             // The opponent is applied first and the last game is taken from what remains. Player
             // 3's last game is against the Eagles, yet its game of 5 January against the Owls is
             // found.
             s.games.opponent = "owls";
             s.lastGames = 1;
         }),
         {{2, 1, 8}, {3, 1, 2}}},
        {"no game", with([](Split& s) { s.games.opponent = "Nobody"; }), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(figures(c.split), c.expected) << c.name;
    // The team selection chooses the players; it does not choose games.
    EXPECT_EQ(figures(with([](Split& s) { s.games.team = "Owls"; }), padded("Hawks", 20)),
              (std::vector<Row>{{2, 3, 21}, {3, 2, 4}}));
}

TEST_F(SplitTest, TheExportAndTheLeadersTakeTheSplitsFigures) {
    // For player 2 these are the games of 10 and 15 January: 8 + 8 = 16 points, 8.0 per game.
    const SplitTotals totals = splitTotals(*log_, with([](Split& s) { s.lastGames = 2; }));
    std::string csv;
    writeExport(
        file_, "ALL", ExportFormat::Csv, [&csv](std::string_view bytes) { csv += bytes; }, &totals);
    // Player 2's last two lines: 5 of 6 free throws, 4 of 7 twos, 1 of 3 threes, 1 of each
    // other count per game.
    EXPECT_NE(csv.find("\r\n2,Adams,A,Hawks,2,5,6,0.833,4,7,0.571,1,3,0.333,5,10,0.500,0.550,"
                       "0.633,2,2,4,2,2,2,2,2,1.00,16,8.0,2.0,1.0,\r\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("\r\n5,"), std::string::npos);  // no line: left out

    const std::vector<Leader> leaders =
        findLeaders(file_, "ALL", {.by = ExportColumn::Pts, .top = 10, .minGames = 2}, &totals);
    ASSERT_EQ(leaders.size(), 2u);  // player 4 has one game
    EXPECT_EQ(leaders[0].figures.id, 2);
    EXPECT_EQ(leaders[0].figures.pts, 16);
    EXPECT_EQ(leaders[1].figures.id, 3);
}

TEST_F(SplitTest, TheSeasonPageHoldsTheGamesAndEachPlayersLines) {
    // An empty split keeps the stored totals for the players, while the log still supplies the
    // games and each player's lines.
    const SeasonPage hawks =
        readSeasonPage(file_, padded("Hawks", 20), {2026, 2, 1}, {.log = &*log_, .split = {}});
    ASSERT_EQ(hawks.players.size(), 3u);  // the stored totals: Bench has no lines but is there
    ASSERT_EQ(hawks.games.size(), 3u);
    // The games are in order of date, so index 1 is 10 January.
    EXPECT_EQ(hawks.games[1].game.opponent, "Eagles");
    // gameLogs runs parallel to players: index 0 is player 2, with three lines, and index 2 is
    // Bench, with none.
    EXPECT_EQ(hawks.gameLogs[0].size(), 3u);
    EXPECT_EQ(hawks.gameLogs[1].size(), 2u);
    EXPECT_TRUE(hawks.gameLogs[2].empty());
    // With a log, the games the team played are counted, not the sum of the players' games, which
    // would be 90.
    EXPECT_EQ(hawks.totals.games, 3);  // per team game
    // Three players with 90 points each.
    EXPECT_EQ(hawks.totals.pts, 270);  // the stored totals
    EXPECT_FALSE(hawks.severalTeams());

    const std::string html = seasonPageHtml(hawks);
    // The win is the 7-5 of 5 January; the 10-70 and the playoff game are lost.
    EXPECT_NE(html.find("Record (W\u2013L): <strong>1\u20132</strong> in 3 games"),
              std::string::npos);
    EXPECT_NE(html.find("<details class=\"game-log\" id=\"log-2\"><summary>Adams, A"),
              std::string::npos);
    // A player without lines gets no game log section.
    EXPECT_EQ(html.find("id=\"log-5\""), std::string::npos);
    EXPECT_NE(html.find("<td>at Eagles</td><td>regular</td><td class=\"n\">L 10\u201370</td>"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"game-points-chart\""), std::string::npos);

    // A split: the figures and the logs of the chosen lines, the games that hold them.
    const SeasonPage last =
        readSeasonPage(file_, "ALL", {2026, 2, 1},
                       {.log = &*log_, .split = with([](Split& s) { s.lastGames = 1; })});
    // Bench is gone: with a split, players without a chosen line are left out.
    ASSERT_EQ(last.players.size(), 3u);
    EXPECT_TRUE(last.severalTeams());
    EXPECT_EQ(last.players[0].pts, 8);
    EXPECT_EQ(last.gameLogs[0].size(), 1u);
    // A log entry holds the index of its game in the page's games, so the two lists must stay in
    // step.
    EXPECT_EQ(last.games[last.gameLogs[0][0].game].game.date, "2026-01-15");
    std::vector<std::string> dates;
    // Together these are the last games of players 2, 3 and 4. 5 January is missing because it is
    // nobody's last game.
    for (const GameSummary& game : last.games) dates.push_back(game.game.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"2026-01-07", "2026-01-10", "2026-01-15"}));
    const std::string all = seasonPageHtml(last);
    EXPECT_NE(all.find("<li>Owls: <strong>1\u20130</strong> in 1 game</li>"), std::string::npos);
    // With several teams on the page the chart labels carry the team, as names alone would not
    // tell where a player belongs.
    EXPECT_NE(all.find(">Adams, A (Hawks)</text>"), std::string::npos);  // several teams

    // Without a log: no games, the stored totals' per-game figures.
    const SeasonPage none = readSeasonPage(file_, "ALL", {2026, 2, 1});
    EXPECT_TRUE(none.games.empty());
    // Without a log there are no team games to count, so the players' games are added up: 4 * 30.
    EXPECT_EQ(none.totals.games, 120);
    EXPECT_EQ(seasonPageHtml(none).find("id=\"games\""), std::string::npos);
}

TEST(SeasonGames, ScoreOpponentAndRecordTexts) {
    // The checks change this one summary step by step, so their order matters: the copies made
    // further down take over the site and opponent as they are by then.
    GameSummary game{.game = gameOn("2026-01-05", "Owls"), .teamPoints = 61, .players = 8};
    game.game.opponentScore = 54;
    EXPECT_EQ(gameScoreText(game), "W 61\u201354");
    EXPECT_EQ(gameOpponentText(game.game), "vs Owls");
    game.game.site = GameSite::Away;
    EXPECT_EQ(gameOpponentText(game.game), "at Owls");
    game.game.site = GameSite::Neutral;
    EXPECT_EQ(gameOpponentText(game.game), "vs Owls (neutral)");
    // Without a site the text falls back to "vs", and an empty opponent shows as a question mark.
    game.game.site.reset();
    game.game.opponent.clear();
    EXPECT_EQ(gameOpponentText(game.game), "vs ?");
    GameSummary tie = game;
    tie.teamPoints = 54;
    GameSummary unknown = game;
    // Without the opponent's score there is no result: the score text is the team's points alone,
    // and the record leaves the game out.
    unknown.game.opponentScore.reset();
    EXPECT_EQ(gameScoreText(unknown), "61");
    EXPECT_EQ(recordText({game, game, unknown}), "2\u20130");
    // The third number, for ties, appears only when there is one.
    EXPECT_EQ(recordText({game, tie}), "1\u20130\u20131");
}

}  // namespace
}  // namespace bsk
