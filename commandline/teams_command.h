#pragma once
// teams: every team on file with its number of players.

#include <string>
#include <vector>

#include "commandline/command.h"

namespace bsk {

struct TeamsOptions {
    std::string format = "text";    // text, csv or json
    std::vector<std::string> data;  // --data: a league's files (none: the data file here)
};

void setUpTeams(CLI::App& command, TeamsOptions& options);

// The teams in the order of first appearance on standard output (core/exports/team_table.h),
// of every --data file together when there are any.
int runTeams(const TeamsOptions& options, const Context& context);

}  // namespace bsk
