#pragma once
// log ID: a player's games in the game log beside the data file's totals.

#include <string>

#include "commandline/command.h"

namespace bsk {

struct LogOptions {
    std::string id;
    std::string format = "text";  // text, csv or json
};

void setUpLog(CLI::App& command, LogOptions& options);

// The player's lines in date order, their sums, and (when the stored totals differ from them)
// what is not from games, on standard output. An ID that is not a player fails.
int runLog(const LogOptions& options, const Context& context);

}  // namespace bsk
