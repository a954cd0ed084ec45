/*
 * Prints one recorded game's box score, or takes an applied game back out of the stored totals.
 * runGame checks the number and picks one of two paths. Showing reads the data file and its log
 * into a BoxScore, then renders that as text, CSV or JSON and opens the destination last. Removing
 * opens both files for change, works out the new totals in memory, prints what is removed, and
 * only then makes the backup and the change, so a refusal comes before anything of the game is
 * taken out.
 */
#include "commandline/game_command.h"

#include <CLI/CLI.hpp>
#include <variant>

#include "base/cp437.h"
#include "base/whole_file.h"
#include "commandline/box_score.h"
#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/game_jobs.h"
#include "commandline/standard_output.h"
#include "core/data/file_problem.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_change.h"
#include "core/gamelog/game_text.h"
#include "core/gamelog/stored_totals.h"

namespace bsk {

namespace {

// An event without a player gets a null player_id, and undone events stay in the list with their
// flag set, so a reader of the JSON has to skip them itself.
nlohmann::ordered_json playsJson(const std::vector<GameEvent>& events) {
    nlohmann::ordered_json plays = nlohmann::ordered_json::array();
    for (const GameEvent& event : events) {
        plays.push_back({{"seq", event.seq},
                         {"period", event.period},
                         {"player_id", event.playerId ? nlohmann::ordered_json(*event.playerId)
                                                      : nlohmann::ordered_json()},
                         {"kind", std::string(eventKindName(event.kind))},
                         {"undone", event.undone}});
    }
    return plays;
}

// Relies on boxScoreTable ending with the totals row: for JSON the last row is taken off the
// players and becomes "totals". With 9 player rows the table has 10, and rows.erase(9) leaves the
// 9. CSV keeps the totals as its last line and ignores plays.
std::string boxScoreData(const BoxScore& box, const std::vector<GameEvent>* plays, bool json) {
    const Table table = boxScoreTable(box);
    if (!json) return tableCsv(table);
    nlohmann::ordered_json rows = tableJson(table);
    nlohmann::ordered_json totals = rows.back();
    rows.erase(rows.size() - 1);
    nlohmann::ordered_json object = {
        {"game", gameJson(box.summary)}, {"players", rows}, {"totals", totals}};
    if (plays) object["plays"] = playsJson(*plays);
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
    // on such a name.
    return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

int showGame(const GameOptions& options, const Context& context, std::int64_t id) {
    const OutputTarget target = outputTargetOf(options.output.value_or("-"));
    const TableFormat format = tableFormatNamed(options.format.value_or("text"));
    DataFile file;
    openDataFileForReading(context, file);
    std::optional<BoxScore> box;
    std::vector<GameEvent> events;
    withGameLog(file, [&] {
        const GameLog log = openLogForReading(file);
        box = boxScore(log, file, id);
        if (box && options.plays) events = log.events(id);
    });
    // failNoGame does not return, so box can be dereferenced from here on. The output is not open
    // yet, so an unknown number leaves the destination untouched.
    if (!box) failNoGame(id);
    // Matters to the text form alone; the CSV and JSON branch passes false whatever --utf8 says.
    const bool utf8 = options.utf8 || (target.isStandardOutput() && standardOutputIsTerminal());
    if (format != TableFormat::Text) {
        const std::string data =
            boxScoreData(*box, options.plays ? &events : nullptr, format == TableFormat::Json);
        std::unique_ptr<ReportSink> sink = openOutput(target, file, false, DestinationUse::Report);
        guarded(file, [&] {
            sink->write(data);
            sink->close();
        });
        return kExitDone;
    }
    std::vector<std::string> lines = boxScoreText(*box);
    if (options.plays) {
        lines.emplace_back();
        lines.emplace_back("Play by play");
        for (std::string& line : playByPlayText(events, *box)) lines.push_back(std::move(line));
    }
    ReportFile out;
    out.open(openOutput(target, file, utf8, DestinationUse::Report));
    guarded(file, [&] {
        for (const std::string& line : lines) {
            out.write(line);
            out.endLine();
        }
        out.close();
    });
    return kExitDone;
}

// Names the first obstacle to a removal: a player no longer on file, or a stored count smaller
// than the game's. With 3 stored and 5 logged the message says 3 on file, the game 5. The name is
// converted from code page 437, control bytes shown as glyphs.
std::string shortCountMessage(std::int64_t id, const ShortCount& shortCount) {
    const std::string game =
        "game " + std::to_string(id) + ": ID " + std::to_string(shortCount.playerId);
    if (!shortCount.onFile) return game + " is not a player on file; nothing removed";
    return game + " (" + cp437::toUtf8(shortCount.lastName, cp437::LineControls::AsGlyphs) +
           ") has " + std::to_string(shortCount.stored) + " " + std::string(shortCount.countName) +
           " on file, the game " + std::to_string(shortCount.logged) + "; nothing removed";
}

int removeGame(const Context& context, std::int64_t id) {
    DataFile file;
    GameLog log = openForChange(context, file);
    withGameLog(file, [&] {
        const std::optional<Game> game = log.game(id);
        // A game that is in the log but not in the applied state is refused like a missing one,
        // since its figures are not to be subtracted.
        if (!game || game->state != GameState::Applied) failNoGame(id);
        const std::vector<GameLine> lines = log.lines(id);
        std::string content;
        if (const int error = readWholeFile(file.descriptor(), content)) {
            throw GameLogError(dataFileName(file) + ": " + fileProblem(error));
        }
        // Holds either the complete new file content or the count that is too small; nothing is
        // written to the data file by this step.
        std::variant<std::string, ShortCount> changed = totalsWithout(content, lines);
        if (const auto* shortCount = std::get_if<ShortCount>(&changed)) {
            throw JobFailure(shortCountMessage(id, *shortCount));
        }
        // Points start at 0 and are summed from the player lines below, because the summary is
        // built here by hand and not read from the log.
        GameSummary summary{*game, 0, static_cast<std::int32_t>(lines.size())};
        for (const GameLine& line : lines) summary.teamPoints += line.points();
        // Printed before the change so that a failing standard output throws while the totals
        // still hold the game.
        writeOut("removed " + gameDoneLine(summary) + "\n");
        try {
            // The backup takes the content read above, so it must come before changeTotals
            // replaces it.
            backUpPair(file, log, content);
            changeTotals(file, log, std::get<std::string>(changed),
                         LogChange{LogChange::Kind::RemoveGame, {}, {}, id});
        } catch (const GameLogError& error) {
            throw JobFailure(std::string(error.what()) + "; nothing removed");
        }
    });
    return kExitDone;
}

}  // namespace

void setUpGame(CLI::App& command, GameOptions& options) {
    command
        .add_option("action", options.action,
                    "show (the box score) or remove (the game out of the totals and the log)")
        ->required()
        ->option_text("ACTION")
        ->check(CLI::IsMember({"show", "remove"}));
    command.add_option("number", options.number, "the game's number (as games lists it)")
        ->required()
        ->option_text("N");
    command.add_option("--format", options.format, "show: text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    command
        .add_option("--output", options.output,
                    "show: \"-\" (standard output, the default), PRN: or LPT1-3 (the print "
                    "spooler), NUL, or a file")
        ->option_text("DEST");
    command.add_flag("--utf8", options.utf8,
                     "show: UTF-8 instead of code page 437 (always on a terminal)");
    command.add_flag("--plays", options.plays, "show: a live game's play-by-play too");
}

int runGame(const GameOptions& options, const Context& context) {
    const std::int64_t id = wholeArgument(options.number, 1, "N");
    if (options.action == "remove") {
        // These options are optionals or flags without a preset value, so one that was typed can
        // be told from one left out; showGame fills in "text" and "-".
        if (options.format || options.output || options.utf8 || options.plays) {
            throw UsageError("--format, --output, --utf8 and --plays are for game show");
        }
        return removeGame(context, id);
    }
    return showGame(options, context, id);
}

}  // namespace bsk
