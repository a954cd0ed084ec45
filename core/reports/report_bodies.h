#pragma once
// The bodies of the four reports, each in its own file.

#include <memory>

#include "core/reports/report_walk.h"

namespace bsk {

std::unique_ptr<ReportBody> makeOffensiveReport();  // free throws, goals, rebounds, assists
std::unique_ptr<ReportBody> makeDefensiveReport();  // blocks, steals, defensive rebounds
std::unique_ptr<ReportBody> makePersonalReport();   // fouls, turnovers, rebounds, points
std::unique_ptr<ReportBody> makeIdListReport();     // IDs with names, team, games, comment

}  // namespace bsk
