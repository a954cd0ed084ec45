#pragma once
// import players|games FILE: a roster or box scores added from a CSV file, all or nothing,
// into the data file of the current directory.

#include <optional>
#include <string>
#include <vector>

#include "commandline/command.h"

namespace bsk {

struct ImportOptions {
    std::string kind;  // players or games
    std::string file;
    std::optional<std::string> separator;  // comma, semicolon or tab (",", ";", a tab)
    std::vector<std::string> ignored;      // --ignore NAME, each time given
    bool transliterate = false;
    // games: the game the rows make.
    std::optional<std::string> date;  // YYYY-MM-DD; today by default
    std::optional<std::string> opponent;
    std::optional<std::string> site;  // home, away or neutral
    std::optional<std::string> opponentScore;
    std::optional<std::string> gameKind;  // regular (the default), playoff or exhibition
    bool again = false;
};

void setUpImport(CLI::App& command, ImportOptions& options);

// Runs the import: "ID N: Last, First" per new player and the count, or the players and points
// of the box scores, on standard output, written before the data file is changed (standard output
// that cannot be written throws JobFailure, nothing imported); the problems, or the reason of a
// failure, on standard error. The exit status: 0 when the import is done (the data file changed, or
// no rows to add), 1 with the data file unchanged.
int runImport(const ImportOptions& options, const Context& context);

}  // namespace bsk
