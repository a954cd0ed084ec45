#pragma once
// Column texts and line pieces shared by the statistics reports.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/data/player_record.h"
#include "core/reports/report_output.h"
#include "core/reports/report_pieces.h"

namespace bsk {

inline constexpr std::string_view kTotalsLabel = "** TOTALS **       ";
inline constexpr std::string_view kNoFit = "*****";

// PERCENT(attempts, made) with 3 decimals in 5 characters, or "*****" when its text is longer.
void putRatio(PieceCursor& line, std::int64_t attempts, std::int64_t made);
// An average, count over games in single precision (0 when games is 0 or less), with 1 decimal
// in 5 characters, or "*****" when its text is longer.
void putAverage(PieceCursor& line, float average, std::int64_t count, std::int64_t games);
// The average of a total over the Games total of the run; none ("*****") when that is 0 or
// less.
std::optional<float> totalAverage(std::int64_t total, std::int64_t gamesTotal);

// LastName in width 15, a blank, the initial, ". ".
void putPlayerName(PieceCursor& line, const PlayerRecord& player);
// The blank line that closes a statistics report and the totals label that begins its last.
void writeTotalsLead(ReportFile& out);
// Games in width 5, then for each count: a blank, the count in width 5, a blank, its average
// (putAverage; "*****" where there is none).
void putCountsWithAverages(PieceCursor& line, std::int64_t games,
                           std::span<const std::int64_t> counts,
                           std::span<const std::optional<float>> averages);

}  // namespace bsk
