#pragma once
// season close NAME: the season's data file and game log kept as NAME.DAT and NAME.DB, and a
// new season begun with the same players, every count 0.

#include <string>

#include "commandline/command.h"

namespace bsk {

struct SeasonOptions {
    std::string action;  // close
    std::string name;    // NAME, a path without extension
};

void setUpSeason(CLI::App& command, SeasonOptions& options);

// NAME as the close takes it; throws UsageError for a NAME that ends in a directory or that is
// given with the .DAT or .DB extension.
std::string seasonNameOf(const std::string& typed);

// Closes the season of the data file of the current directory: what it keeps and what goes on
// is printed on standard output before the change is made. 0 when the season was closed, 1
// with both files unchanged.
int runSeason(const SeasonOptions& options, const Context& context);

}  // namespace bsk
