#pragma once
// The command line's import: "import players FILE" adds a roster, "import games FILE" adds box
// scores, into the data file of the current directory.

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace bsk {

inline constexpr const char* kImportSynopsis =
    "bsktball [-C DIR] import players|games FILE [--separator SEP] [--ignore NAME]... "
    "[--transliterate] [--again]";

struct ImportArguments {
    std::string kind;  // players or games
    std::string file;
    std::optional<std::string> separator;
    std::vector<std::string> ignored;
    bool transliterate = false;
    bool again = false;
};

// Adds the import command to app, filling arguments when it is parsed.
CLI::App* addImportCommand(CLI::App& app, ImportArguments& arguments);

// Runs the import in the current directory: "ID N: Last, First" per new player and the count, or
// the players and points of the box scores, on standard output, written before the data file is
// changed (standard output that cannot be written throws JobFailure, nothing imported); the
// problems, or the reason of a failure, on standard error. The exit status: 0 when the import is
// done (the data file changed, or no rows to add), 1 with the data file unchanged.
int runImportCommand(const ImportArguments& arguments);

}  // namespace bsk
