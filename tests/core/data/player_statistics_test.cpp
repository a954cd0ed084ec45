/*
 * Checks the figures derived from a player's counts (per-game average, shooting fraction, total
 * points and total rebounds) with tables of inputs and expected results. Figures that read a
 * record are computed once from the raw buffer and once from a PlayerRecord on it, and both must
 * agree. The tables include zero and negative divisors, which give 0, and counts whose sums pass
 * the 16-bit range.
 */
#include "core/data/player_statistics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace bsk {
namespace {

TEST(DerivedStatistics, AveragesDivideByTheRecordsGames) {
    struct Case {
        std::int16_t games;
        // Wider than a stored number: 40000 in 2 games must give 20000, and 40000 does not fit in
        // 16 bits.
        std::int32_t count;
        float average;
    };
    const Case cases[] = {
        {0, 25, 0.0f}, {-3, 25, 0.0f}, {4, 10, 2.5f},        {3, 1, 1.0f / 3.0f},
        {7, 0, 0.0f},  {2, -5, -2.5f}, {2, 40000, 20000.0f}, {32767, 32767, 1.0f},
    };
    for (const Case& c : cases) {
        RecordBuffer buffer{};
        // Made before Games is written: the view refers to the buffer instead of copying it, so
        // AVERAGE on record still sees the new value.
        const PlayerRecord record(buffer);
        PlayerRecord(buffer).setNumber(NumberField::Games, c.games);
        EXPECT_EQ(AVERAGE(buffer, c.count), c.average) << c.count << " in " << c.games;
        EXPECT_EQ(AVERAGE(record, c.count), c.average) << c.count << " in " << c.games;
    }
}

TEST(DerivedStatistics, PercentIsAFractionOfTheAttempts) {
    struct Case {
        std::int32_t attempts;
        std::int32_t made;
        float ratio;
    };
    const Case cases[] = {
        {0, 3, 0.0f}, {-1, 3, 0.0f}, {2, 1, 0.5f}, {3, 1, 1.0f / 3.0f}, {2, 3, 1.5f}, {5, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // Attempts come first, then made. The ratio is neither capped nor scaled to 100: 3 made of
        // 2 gives 1.5.
        EXPECT_EQ(PERCENT(c.attempts, c.made), c.ratio) << c.made << " of " << c.attempts;
    }
}

TEST(DerivedStatistics, TotalPointsDoNotOverflow) {
    struct Case {
        std::int16_t fgMade;
        std::int16_t threeMade;
        std::int16_t ftMade;
        // Field goals count 2, threes 3 and free throws 1: 10, 2 and 5 give 20 + 6 + 5 = 31. 16384
        // field goals give 32768, one past the largest 16-bit value.
        std::int32_t points;
    };
    const Case cases[] = {
        {10, 2, 5, 31}, {0, 0, 0, 0}, {16384, 0, 0, 32768}, {32767, 32767, 32767, 196602},
        {-5, 0, 1, -9},
    };
    for (const Case& c : cases) {
        RecordBuffer buffer{};
        PlayerRecord record(buffer);
        record.setNumber(NumberField::FGMade, c.fgMade);
        record.setNumber(NumberField::ThreeMade, c.threeMade);
        record.setNumber(NumberField::FTMade, c.ftMade);
        EXPECT_EQ(TOTALPOINTS(buffer), c.points);
        EXPECT_EQ(TOTALPOINTS(record), c.points);
        // The points of each category add up to the total.
        EXPECT_EQ(shotPoints(c.fgMade, kFieldGoalPoints) +
                      shotPoints(c.threeMade, kThreePointerPoints) +
                      shotPoints(c.ftMade, kFreeThrowPoints),
                  c.points);
    }
}

TEST(DerivedStatistics, TotalReboundsDoNotOverflow) {
    struct Case {
        std::int16_t offensive;
        std::int16_t defensive;
        std::int32_t total;
    };
    const Case cases[] = {{3, 4, 7}, {0, 0, 0}, {32767, 32767, 65534}, {-2, 5, 3}};
    for (const Case& c : cases) {
        RecordBuffer buffer{};
        PlayerRecord record(buffer);
        record.setNumber(NumberField::OffRebounds, c.offensive);
        record.setNumber(NumberField::DefRebounds, c.defensive);
        EXPECT_EQ(TOTALREBOUNDS(buffer), c.total);
        EXPECT_EQ(TOTALREBOUNDS(record), c.total);
    }
}

}  // namespace
}  // namespace bsk
