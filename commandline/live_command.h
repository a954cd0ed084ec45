#pragma once
// live: a game kept as it is played, on the live scorebook's full-screen screen. The command
// line opens the live game (core/gamelog/live_game.h) and hands it to the screen that main
// wires in (Context::liveScreen), so that this face includes no full-screen header.

#include <optional>
#include <string>

#include "commandline/command.h"
#include "core/gamelog/live_game.h"

namespace bsk {

struct LiveOptions {
    std::optional<std::string> team;
    std::optional<std::string> opponent;
    std::optional<std::string> date;
    std::optional<std::string> site;
    std::optional<std::string> kind;
    std::optional<std::string> foulLimit;
};

void setUpLive(CLI::App& command, LiveOptions& options);

// The options as the live game's request; a bad value throws UsageError.
LiveGameRequest liveRequestOf(const LiveOptions& options);

// Opens (or resumes) the live game and runs the screen on it; prints the end's done line
// (or the discard's) on standard output. A refusal throws JobFailure.
int runLive(const LiveOptions& options, const Context& context);

}  // namespace bsk
