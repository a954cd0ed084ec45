#pragma once
// game show N: a game's box score, to where a report goes; game remove N: the game taken out of
// the totals and the log by the four steps, with the backup pair.

#include <optional>
#include <string>

#include "commandline/command.h"

namespace bsk {

struct GameOptions {
    std::string action;  // show or remove
    std::string number;
    std::optional<std::string> format;  // text, csv or json (show)
    std::optional<std::string> output;  // show
    bool utf8 = false;                  // show
    bool plays = false;                 // show
};

void setUpGame(CLI::App& command, GameOptions& options);

// show: the box score (text, or CSV or JSON) to DEST. remove: "removed game N: ..." on
// standard output before the change; refused, nothing changed, when a stored count would drop
// below 0. Exit 0 done, 1 with the data file and the log unchanged.
int runGame(const GameOptions& options, const Context& context);

}  // namespace bsk
