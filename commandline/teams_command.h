#pragma once
// teams: every team on file with its number of players.

#include <string>

#include "commandline/command.h"

namespace bsk {

struct TeamsOptions {
    std::string format = "text";  // text, csv or json
};

void setUpTeams(CLI::App& command, TeamsOptions& options);

// The teams in the order of first appearance on standard output (core/exports/team_table.h).
int runTeams(const TeamsOptions& options, const Context& context);

}  // namespace bsk
