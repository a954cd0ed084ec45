/*
 * Checks how players are ranked by a chosen column and how the ranking is printed. Small records
 * are turned into PlayerFigures, rankLeaders orders and cuts them, and the result is compared as
 * pairs of rank and ID. The table test skips the ranking and hands leaderTable ready-made entries.
 */
#include "core/exports/leaders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bsk {
namespace {

// A player with the given games and points (free throws), named after its ID.
PlayerFigures player(std::int32_t id, std::int16_t games, std::int16_t points) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    record.setText(TextField::LastName, "P" + std::to_string(id));
    record.setNumber(NumberField::Games, games);
    // A free throw is worth one point, so FTMade alone sets the total exactly.
    record.setNumber(NumberField::FTMade, points);
    return playerFigures(id, buffer);
}

std::vector<std::pair<int, int>> ranksAndIds(const std::vector<Leader>& leaders) {
    std::vector<std::pair<int, int>> result;
    for (const Leader& leader : leaders) result.emplace_back(leader.rank, leader.figures.id);
    return result;
}

// ppg: id 2 5.0, 3 7.0, 4 7.0 (14 in 2), 5 3.0, 6 no games, 7 7.0, 8 2.0 in 1 game.
std::vector<PlayerFigures> field() {
    // Not in order of points or ID, so the expected order has to come from the ranking.
    return {player(5, 1, 3), player(3, 1, 7), player(2, 1, 5), player(4, 2, 14),
            player(6, 0, 9), player(7, 1, 7), player(8, 1, 2)};
}

TEST(Leaders, RanksTiesAndTheCut) {
    struct Case {
        int top;
        int minGames;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {1, 1, {{1, 3}, {1, 4}, {1, 7}}},  // ties at the cut are all listed
        {3, 1, {{1, 3}, {1, 4}, {1, 7}}},
        {4, 1, {{1, 3}, {1, 4}, {1, 7}, {4, 2}}},
        {10, 1, {{1, 3}, {1, 4}, {1, 7}, {4, 2}, {5, 5}, {6, 8}}},  // no games: left out
        {10, 2, {{1, 4}}},                                          // fewer games: left out
        {10, 0, {{1, 3}, {1, 4}, {1, 7}, {4, 2}, {5, 5}, {6, 8}}},  // undefined still left out
    };
    for (const Case& leaderCase : cases) {
        LeaderOptions options;
        options.top = leaderCase.top;
        options.minGames = leaderCase.minGames;
        EXPECT_EQ(ranksAndIds(rankLeaders(field(), options)), leaderCase.expected)
            << "top " << leaderCase.top << ", min games " << leaderCase.minGames;
    }
}

TEST(Leaders, ExactValuesDecideWhereRoundedTextsAreEqual) {
    // 2/3 and 667/1000 both show 0.667 but are not equal.
    RecordBuffer a{};
    PlayerRecord(a).setNumber(NumberField::FTAttempts, 3);
    PlayerRecord(a).setNumber(NumberField::FTMade, 2);
    PlayerRecord(a).setNumber(NumberField::Games, 1);
    // The copy keeps Games at 1, so both players differ only in their free throws.
    RecordBuffer b = a;
    PlayerRecord(b).setNumber(NumberField::FTAttempts, 1000);
    PlayerRecord(b).setNumber(NumberField::FTMade, 667);
    LeaderOptions options;
    options.by = ExportColumn::FtPct;
    const std::vector<Leader> leaders =
        rankLeaders({playerFigures(2, a), playerFigures(3, b)}, options);
    // 667/1000 is 0.667 and 2/3 is 0.6666..., so ID 3 leads. Ranking by the rounded texts would
    // make them share rank 1.
    EXPECT_EQ(ranksAndIds(leaders), (std::vector<std::pair<int, int>>{{1, 3}, {2, 2}}));
}

TEST(Leaders, AlignedTable) {
    RecordBuffer buffer{};
    PlayerRecord record(buffer);
    // Byte 0x82 is printed as é, which takes two bytes in UTF-8 but one column; padding by bytes
    // would shift the Team column. The trailing blanks must not widen the name either.
    record.setText(TextField::LastName, "L\x82ONARD             ");
    record.setText(TextField::FirstName, "Kawhi");
    record.setText(TextField::Team, "Raptors");
    record.setNumber(NumberField::Games, 4);
    record.setNumber(NumberField::FTMade, 9);
    std::vector<Leader> leaders = {{1, playerFigures(12, buffer)}, {2, player(3, 10, 5)}};
    // 9 points in 4 games are 2.25, shown as 2.3. The second player has no first name, so no comma
    // follows the last name.
    EXPECT_EQ(leaderTable(leaders, ExportColumn::Ppg),
              "Rank  ID  Name            Team     Games  ppg\n"
              "   1  12  L\u00E9ONARD, Kawhi  Raptors      4  2.3\n"
              "   2   3  P3                          10  0.5\n");
}

}  // namespace
}  // namespace bsk
