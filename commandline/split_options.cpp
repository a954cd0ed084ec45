/*
 * Turns the split options into the Split that chooses games, and opens the log those games come
 * from. CLI11 checks the site and the kind while parsing; the number, the dates and the opponent
 * stay text until splitOf reads them.
 */
#include "commandline/split_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>

#include "commandline/command_options.h"
#include "commandline/jobs.h"

namespace bsk {

namespace {

// An option that was not given passes through as none; the option's name serves only the message.
std::optional<std::string> dayOf(const std::optional<std::string>& text, std::string_view option) {
    if (text && !isCalendarDay(*text)) {
        throw UsageError(std::string(option) + ": " + *text + " is not a date (YYYY-MM-DD)");
    }
    return text;
}

}  // namespace

void addSplitOptions(CLI::App& command, SplitArguments& arguments) {
    command
        .add_option("--last", arguments.last,
                    "split: each player's last N games in the game log (among those the other "
                    "split options choose)")
        ->option_text("N");
    command
        .add_option("--since", arguments.since, "split: the games on DATE (YYYY-MM-DD) or later")
        ->option_text("DATE");
    command
        .add_option("--until", arguments.until, "split: the games on DATE (YYYY-MM-DD) or earlier")
        ->option_text("DATE");
    command.add_option("--site", arguments.site, "split: the home, away or neutral games")
        ->option_text("SITE")
        ->check(CLI::IsMember({"home", "away", "neutral"}));
    command.add_option("--kind", arguments.kind, "split: the regular, playoff or exhibition games")
        ->option_text("KIND")
        ->check(CLI::IsMember({"regular", "playoff", "exhibition"}));
    command
        .add_option("--opponent", arguments.opponent,
                    "split: the games against NAME (case and blanks around it ignored)")
        ->option_text("NAME");
}

std::optional<Split> splitOf(const SplitArguments& arguments) {
    // No split at all is different from a split without limits, so callers can tell whether the
    // log is needed.
    if (!arguments.last && !arguments.since && !arguments.until && !arguments.site &&
        !arguments.kind && !arguments.opponent) {
        return std::nullopt;
    }
    Split split;
    if (arguments.last) split.lastGames = wholeArgument(*arguments.last, 1, "--last");
    split.games.since = dayOf(arguments.since, "--since");
    split.games.until = dayOf(arguments.until, "--until");
    // Dates in the form YYYY-MM-DD sort as text in calendar order: "2024-02-01" is greater than
    // "2024-01-31". Equal dates are allowed and choose a single day. The comparison relies on
    // dayOf having checked both.
    if (split.games.since && split.games.until && *split.games.since > *split.games.until) {
        throw UsageError("--since: " + *split.games.since + " is after the --until, " +
                         *split.games.until);
    }
    if (arguments.site) split.games.site = siteNamed(*arguments.site);
    if (arguments.kind) split.games.kind = kindNamed(*arguments.kind);
    if (arguments.opponent) {
        // The log ignores the stored names' trailing blanks; the typed name's leading ones go.
        const std::size_t start = arguments.opponent->find_first_not_of(' ');
        // "  Hawks" becomes "Hawks". A name of blanks only has no start, and substr would throw
        // for npos, so it becomes the empty string.
        split.games.opponent =
            start == std::string::npos ? std::string() : arguments.opponent->substr(start);
    }
    return split;
}

// The caller owns the log. Without needed, a missing log file is no failure: the caller gets a
// GameLog whose exists() is false and has to ask before counting on games.
std::unique_ptr<GameLog> openGameLogForReading(const DataFile& file, bool needed) {
    std::unique_ptr<GameLog> log;
    try {
        log = std::make_unique<GameLog>(GameLog::pathFor(file.path()), GameLog::Access::ReadOnly);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
    if (needed && !log->exists()) {
        throw JobFailure(log->path().filename().string() +
                         ": no game log (import box scores with bsktball import games)");
    }
    return log;
}

}  // namespace bsk
