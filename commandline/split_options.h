#pragma once
// The split options of export and leaders (--last, --since, --until, --site, --kind,
// --opponent), their values checked once the arguments are parsed, and the game log they read.

#include <memory>
#include <optional>
#include <string>

#include "commandline/command.h"
#include "core/data/data_file.h"
#include "core/exports/player_split.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// The options as typed.
struct SplitArguments {
    std::optional<std::string> last, since, until, site, kind, opponent;
};

void addSplitOptions(CLI::App& command, SplitArguments& arguments);

// The split the options ask for; none when no split option is given. Throws UsageError for a
// --last that is not a whole number of 1 or more, a date that is not a day (YYYY-MM-DD), or a
// --since after the --until.
std::optional<Split> splitOf(const SplitArguments& arguments);

// The game log of the open data file, opened for reading (never made). Throws JobFailure for a
// log that cannot be read and, when needed (a split), for a missing one: "BSKTBALL.DB: no game
// log (import box scores with bsktball import games)".
std::unique_ptr<GameLog> openGameLogForReading(const DataFile& file, bool needed);

}  // namespace bsk
