#pragma once
// leaders: the players ranked by one statistic, highest first.

#include <optional>
#include <string>
#include <vector>

#include "commandline/command.h"
#include "commandline/split_options.h"
#include "core/exports/leaders.h"

namespace bsk {

struct LeadersOptions {
    std::string by = "ppg";  // a numeric export column
    std::string top = "10";
    std::optional<std::string> team;
    std::string minGames = "1";
    SplitArguments split;
    std::vector<std::string> data;  // --data: a league's files (none: the data file here)
};

void setUpLeaders(CLI::App& command, LeadersOptions& options);

struct LeadersJob {
    LeaderOptions options;
    std::string teamSelection;
    std::optional<Split> split;
};

// The options' values as the job takes them; throws UsageError.
LeadersJob leadersJobOf(const LeadersOptions& options);

// The leaders table on standard output.
int runLeaders(const LeadersOptions& options, const Context& context);

}  // namespace bsk
