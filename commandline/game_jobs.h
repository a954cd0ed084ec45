#pragma once
// The game log's side of the command line's jobs: the log of the data file opened for reading
// (a missing log holds no games and is not made), and the data file opened for a change of
// its totals under the exclusive lock with its log, after a change that was stopped has been
// completed or undone.

#include <cstdint>
#include <optional>
#include <string>

#include "commandline/command.h"
#include "commandline/jobs.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// The log of the data file open for reading. Throws JobFailure naming the log and the reason.
GameLog openLogForReading(const DataFile& file);

// Moves to the -C directory and opens the data file there for writing under the exclusive
// lock (still the file of its name), then its log, and completes or undoes what a stopped
// change left. Throws JobFailure.
GameLog openForChange(const Context& context, DataFile& file);

// Runs steps that use the log and the data file, turning their failures into JobFailure.
template <typename Steps>
void withGameLog(const DataFile& file, Steps steps) {
    try {
        guarded(file, steps);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
}

// A game number argument: a whole number of 1 or more (a usage error otherwise).
std::int64_t gameNumberOf(const std::string& text);

// The refusal for a number the log holds no applied game under.
[[noreturn]] void failNoGame(std::int64_t id);

// Writes text to standard output (throws JobFailure when it cannot be written).
void writeOut(const std::string& text);

}  // namespace bsk
