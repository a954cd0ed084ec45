/*
 * Starts or resumes a live game, hands it to the screen supplied by the context and prints one
 * closing line. Options are turned into a LiveGameRequest first, so a usage error leaves no trace.
 * Creating the LiveGame comes before the terminal check, so a refusal is reported ahead of a
 * missing terminal. After the screen returns, the game object is released before standard output
 * is written.
 */
#include "commandline/live_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>

#include "commandline/command_options.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

// YYYY-MM-DD, a day of the calendar.
std::string dateArgumentOf(const std::string& text) {
    if (isCalendarDay(text)) return text;
    throw UsageError("--date: " + text + " is not a date of the form YYYY-MM-DD");
}

}  // namespace

void setUpLive(CLI::App& command, LiveOptions& options) {
    addTeamOption(command, options.team);
    command.add_option("--opponent", options.opponent, "the opponent's name")->option_text("NAME");
    command.add_option("--date", options.date, "the day of the game (default: today)")
        ->option_text("YYYY-MM-DD");
    command.add_option("--site", options.site, "where the game is played")
        ->option_text("home|away|neutral");
    command.add_option("--kind", options.kind, "the kind of game (default: regular)")
        ->option_text("regular|playoff|exhibition");
    command
        .add_option("--foul-limit", options.foulLimit,
                    "the fouls that mark a player as fouled out (default: 5)")
        ->option_text("N");
}

// Sets only the fields whose options were given; the others keep the defaults of LiveGameRequest.
// Site and kind are checked here because setUpLive attaches no check to them.
LiveGameRequest liveRequestOf(const LiveOptions& options) {
    LiveGameRequest request;
    if (options.team) request.teamSelection = teamSelectionOf(options.team);
    if (options.opponent) {
        // The name is otherwise passed on as typed, without a limit on its length here.
        if (options.opponent->find_first_of("\r\n") != std::string::npos) {
            throw UsageError("--opponent: NAME holds a line end");
        }
        request.opponent = options.opponent;
    }
    if (options.date) request.date = dateArgumentOf(*options.date);
    if (options.site) {
        request.site = siteNamed(*options.site);
        if (!request.site) {
            throw UsageError("--site: " + *options.site + " is not home, away or neutral");
        }
    }
    if (options.kind) {
        request.kind = kindNamed(*options.kind);
        if (!request.kind) {
            throw UsageError("--kind: " + *options.kind + " is not regular, playoff or exhibition");
        }
    }
    if (options.foulLimit) {
        request.foulLimit = wholeArgument(*options.foulLimit, 1, "--foul-limit");
    }
    return request;
}

int runLive(const LiveOptions& options, const Context& context) {
    const LiveGameRequest request = liveRequestOf(options);
    // Tested before the directory is entered and the game created, so this failure has nothing to
    // undo.
    if (!context.liveScreen) throw JobFailure("live: this program has no screen to keep it on");
    context.enterDirectory();
    std::optional<LiveGame> game;
    try {
        game.emplace(".", request, context.clock);
    } catch (const LiveRefusal& refusal) {
        throw JobFailure(refusal.what(), kExitJobFailed, refusal.hint);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
    // The screen needs a terminal: without one, a game just started is taken back.
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        // A resumed game existed before this run, so it is left alone; only one that this call
        // started is discarded.
        if (!game->resumed()) game->discard();
        throw JobFailure("live: standard input and output must be a terminal", kExitUsage);
    }
    LiveOutcome outcome;
    // A nonzero status from the screen becomes the exit status at once, and no closing line is
    // printed.
    if (const int status = context.liveScreen(*game, context.clock, outcome)) return status;
    // Built while the game still exists, because liveGameText reads from it. For a game left
    // unfinished the line tells how to resume; otherwise the screen's own line is used.
    const std::string line =
        outcome.kind == LiveOutcome::Kind::Left
            ? "the game stays live: " + liveGameText(game->game()) + "; bsktball live resumes it"
            : outcome.line;
    // Ends the LiveGame before the write, so a slow or failing standard output does not keep it
    // alive.
    game.reset();
    try {
        StandardOutputSink().write(printableText(line, line.size()) + "\n");
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
    return kExitDone;
}

}  // namespace bsk
