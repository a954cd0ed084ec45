#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "core/gamelog/game_log.h"
#include "game_log_fixture.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::gameOn;
using test::lineOf;

constexpr std::string_view kDigest = "0123456789abcdef";

std::int64_t addApplied(GameLog& log, const Game& game, const std::vector<GameLine>& lines) {
    const std::int64_t id = log.addGame(game, lines, kDigest);
    log.setState(id, GameState::Applied);
    return id;
}

// The ids of each player's games in a split, by player.
std::map<std::int32_t, std::vector<std::int64_t>> gamesOfPlayers(const SplitLines& split) {
    std::map<std::int32_t, std::vector<std::int64_t>> games;
    for (const SplitLines::Player& player : split.players) {
        for (const auto& [game, line] : player.lines) {
            EXPECT_EQ(line.playerId, player.playerId);
            games[player.playerId].push_back(split.games.at(game).game.id);
        }
    }
    return games;
}

TEST(GameLogSplitLines, GamesInDateOrderWithTheirSumsAndEachPlayersLastLinesInGameOrder) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    // Logged out of date order; two games on one day go by number.
    const std::int64_t late = addApplied(log, gameOn("2026-12-20", "Owls"),
                                         {lineOf(2, 1, 1, 2, 2), lineOf(3, 0, 0, 1, 1, 1, 1)});
    const std::int64_t early = addApplied(log, gameOn("2026-12-01"), {lineOf(2, 2, 2, 0, 0)});
    const std::int64_t sameDayFirst =
        addApplied(log, gameOn("2026-12-10"), {lineOf(2, 0, 0, 1, 1)});
    const std::int64_t sameDaySecond =
        addApplied(log, gameOn("2026-12-10"), {lineOf(4, 3, 3, 0, 0), lineOf(2, 1, 1, 0, 0)});
    // Player 7's only line is in the earliest game: the latest games do not end the reading
    // before it is found. Player 8's only line is in a game not applied.
    const std::int64_t first = addApplied(log, gameOn("2026-11-01"), {lineOf(7, 1, 1, 0, 0)});
    log.addGame(gameOn("2026-12-30"), {lineOf(8, 5, 5, 5, 5), lineOf(2, 9, 9, 9, 9)}, kDigest);

    const SplitLines all = log.splitLines();
    std::vector<std::int64_t> order;
    for (const GameSummary& game : all.games) order.push_back(game.game.id);
    EXPECT_EQ(order, (std::vector<std::int64_t>{first, early, sameDayFirst, sameDaySecond, late}));
    EXPECT_EQ(all.games.back().game.opponent, "Owls");
    EXPECT_EQ(all.games.back().teamPoints, 1 + 4 + 2 + 3);
    EXPECT_EQ(all.games.back().players, 2);
    EXPECT_EQ(all.games[3].teamPoints, 4);
    using Games = std::map<std::int32_t, std::vector<std::int64_t>>;
    EXPECT_EQ(gamesOfPlayers(all), (Games{{2, {early, sameDayFirst, sameDaySecond, late}},
                                          {3, {late}},
                                          {4, {sameDaySecond}},
                                          {7, {first}}}));
    EXPECT_EQ(all.players.front().lines.back().second, lineOf(2, 1, 1, 2, 2));

    // The last two: the game of the same day logged later is the later one.
    const SplitLines lastTwo = log.splitLines({}, 2);
    EXPECT_EQ(gamesOfPlayers(lastTwo),
              (Games{{2, {sameDaySecond, late}}, {3, {late}}, {4, {sameDaySecond}}, {7, {first}}}));
    // What a game's lines add up to counts every line, taken or not.
    EXPECT_EQ(lastTwo.games[3].players, 2);
    EXPECT_EQ(gamesOfPlayers(log.splitLines({.until = "2026-12-10"}, 1)),
              (Games{{2, {sameDaySecond}}, {4, {sameDaySecond}}, {7, {first}}}));
    EXPECT_TRUE(log.splitLines({.site = GameSite::Away}, 3).players.empty());
    EXPECT_EQ(totalsOf(lastTwo), log.splitTotals({}, 2));
}

// Each player's lines of the applied games filter takes, summed over his last lastGames of them,
// worked out from every line and game.
std::vector<GameLine> expectedTotals(const GameLog& log, const GameFilter& filter,
                                     std::optional<std::int64_t> lastGames) {
    std::map<std::int64_t, std::size_t> placeOf;
    const std::vector<GameSummary> games = log.appliedGames(filter);
    for (std::size_t place = 0; place < games.size(); ++place)
        placeOf[games[place].game.id] = place;
    std::map<std::int32_t, std::vector<std::pair<std::size_t, GameLine>>> byPlayer;
    for (const auto& [gameId, line] : log.allLines()) {
        if (const auto found = placeOf.find(gameId); found != placeOf.end()) {
            byPlayer[line.playerId].emplace_back(found->second, line);
        }
    }
    std::vector<GameLine> totals;
    for (auto& [id, lines] : byPlayer) {
        std::sort(lines.begin(), lines.end(),
                  [](const auto& one, const auto& other) { return one.first > other.first; });
        GameLine sum;
        sum.playerId = id;
        for (std::size_t taken = 0; taken < lines.size(); ++taken) {
            if (lastGames && taken >= static_cast<std::size_t>(*lastGames)) break;
            addCounts(sum, lines[taken].second);
        }
        totals.push_back(sum);
    }
    return totals;
}

TEST(GameLogSplitLines, TotalsAreEachPlayersLastLinesSummedOnARandomLog) {
    test::TempDir dir;
    GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
    std::mt19937 random(20261221);
    auto below = [&random](int bound) {
        return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    for (int number = 0; number < 60; ++number) {
        Game game =
            gameOn("2026-0" + std::to_string(1 + below(3)) + "-1" + std::to_string(below(10)),
                   below(2) == 0 ? "Owls" : "Lions");
        game.site = below(2) == 0 ? GameSite::Home : GameSite::Away;
        std::vector<GameLine> lines;
        for (int seat = 0, seats = below(8); seat < seats; ++seat) {
            lines.push_back(lineOf(2 + below(12), below(3), 3, below(4), 4, below(2), 2));
        }
        const std::int64_t id = log.addGame(game, lines, kDigest);
        if (below(6) != 0) log.setState(id, GameState::Applied);
    }
    for (const GameFilter& filter :
         {GameFilter{}, GameFilter{.since = "2026-02-01"}, GameFilter{.site = GameSite::Away},
          GameFilter{.until = "2026-02-15", .opponent = "owls"}}) {
        for (const std::optional<std::int64_t> last :
             {std::optional<std::int64_t>{}, std::optional<std::int64_t>{1},
              std::optional<std::int64_t>{3}, std::optional<std::int64_t>{100}}) {
            EXPECT_EQ(log.splitTotals(filter, last), expectedTotals(log, filter, last))
                << filter.since.value_or("") << " " << last.value_or(0);
        }
    }
}

// The reading of the latest games ends only when every player with a line in the log has his
// last games: players whose IDs lie between, below or above those of the players read first,
// and a player ID stored by another program as text, are still found in the earlier games.
TEST(GameLogSplitLines, TheLastGamesOfPlayersOnlyInEarlierGamesAreFoundWhateverTheirIds) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> earlier;  // the players of the earliest game
        bool textId;  // a line of the player stored as the text "9 x" in the earliest game too
    };
    for (const Case& each :
         {Case{"between", {6}, false}, Case{"below", {1}, false}, Case{"above", {40000}, false},
          Case{"beside", {5, 9}, false}, Case{"text", {}, true}}) {
        SCOPED_TRACE(each.what);
        test::TempDir dir;
        GameLog log(dir / "BSKTBALL.DB", GameLog::Access::ReadWrite);
        std::vector<GameLine> early;
        for (const std::int32_t id : each.earlier) early.push_back(lineOf(id, 1, 1, 1, 1));
        if (early.empty()) early.push_back(lineOf(3, 1, 1, 1, 1));
        const std::int64_t first = addApplied(log, gameOn("2026-01-01"), early);
        // Players 2 to 4 and 7 to 8 in each of the later games.
        for (int day = 2; day <= 5; ++day) {
            addApplied(log, gameOn("2026-01-0" + std::to_string(day)),
                       {lineOf(2, 0, 1, 0, 1), lineOf(3, 1, 1, 0, 1), lineOf(4, 0, 0, 1, 1),
                        lineOf(7, 1, 2, 0, 0), lineOf(8, 2, 2, 1, 1)});
        }
        if (each.textId) {
            log.close();
            test::RawDatabase raw(dir / "BSKTBALL.DB");
            raw.execute("INSERT INTO lines VALUES (" + std::to_string(first) +
                        ", '9 x', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
        }
        const GameLog reader(dir / "BSKTBALL.DB", GameLog::Access::ReadOnly);
        for (const std::int64_t last : {1, 2, 4, 5}) {
            EXPECT_EQ(reader.splitTotals({}, last), expectedTotals(reader, {}, last)) << last;
            EXPECT_EQ(totalsOf(reader.splitLines({}, last)), reader.splitTotals({}, last)) << last;
        }
        if (!each.textId) {
            std::vector<std::int32_t> ids;
            for (const GameLine& line : reader.splitTotals({}, 1)) ids.push_back(line.playerId);
            for (const std::int32_t id : each.earlier) {
                EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
            }
        }
    }
}

}  // namespace
}  // namespace bsk
