/*
 * Closes a season: the data file and its log are kept under a new name and the data file goes on
 * with the same players. runSeason checks the name, takes the exclusive lock, finishes pending
 * changes, asks whether the close must be refused, prints what will happen and only then calls
 * closeSeason.
 */
#include "commandline/season_command.h"

#include <strings.h>

#include <CLI/CLI.hpp>

#include "commandline/command_line.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/data/file_problem.h"
#include "core/gamelog/game_change.h"
#include "core/gamelog/season_close.h"

namespace bsk {

namespace {

// Opening the data file again when another program replaced it between the open and the lock.
constexpr int kOpenAttempts = 3;

// The data file of the current directory, opened under the exclusive lock, still the file of
// its name.
void openExclusive(DataFile& file) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        file.open(DataFile::Access::ReadWrite);
        if (file.status() != file_status::Ok) {
            throw JobFailure(dataFileName(file) + ": " + dataFileOpenProblem(file));
        }
        if (file.isSameFile(file.path())) return;
        // This handle belongs to a file that no longer has the name; it is given up so that the
        // next attempt opens the new one.
        file.close();
    }
    failWithStatus(file, file_status::FileLost);
}

}  // namespace

void setUpSeason(CLI::App& command, SeasonOptions& options) {
    command.add_option("action", options.action, "close: keep this season and begin the next")
        ->required()
        ->option_text("ACTION")
        ->check(CLI::IsMember({"close"}));
    command
        .add_option("name", options.name,
                    "where the season is kept: NAME.DAT and NAME.DB (a path without extension)")
        ->required()
        ->option_text("NAME");
}

// Returns the name as typed once it passes. "old/" is refused because it has no file part.
std::string seasonNameOf(const std::string& typed) {
    const std::filesystem::path name(typed);
    if (typed.empty() || !name.has_filename()) {
        throw UsageError("season close: NAME names no file (" + typed + ")");
    }
    const std::string extension = name.extension().string();
    // Case is ignored, so "spring.dat" is refused as well. Other endings pass: "season.99" has the
    // extension .99 and is taken as a plain name.
    if (::strcasecmp(extension.c_str(), ".DAT") == 0 ||
        ::strcasecmp(extension.c_str(), ".DB") == 0) {
        throw UsageError("season close: NAME is given without extension (" + typed +
                         " would be kept as " + typed + ".DAT)");
    }
    return typed;
}

int runSeason(const SeasonOptions& options, const Context& context) {
    const std::string name = seasonNameOf(options.name);
    context.enterDirectory();
    DataFile file;
    openExclusive(file);
    try {
        GameLog log(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        // Comes before the refusal test and the player count, so that both see the files with
        // earlier changes finished.
        completePendingChanges(file, log);
        refuseSeasonClose(log, name);
        const KeptSeason kept = keptSeasonOf(name);
        const std::int64_t records = file.byteSize() / kRecordSize;
        // The first record is the control record, not a player: 13 records mean 12 players, and a
        // file of one record or none gives 0.
        const std::int64_t players = records > 1 ? records - 1 : 0;
        std::string report = "season kept as " + kept.dataFile.string();
        if (log.exists()) report += " and " + kept.log.string();
        report += "; " + dataFileName(file) + " goes on with " + std::to_string(players) +
                  (players == 1 ? " player" : " players") + ", every count 0\n";
        // The report has to be out before the close. If it cannot be written, the job ends here
        // with both files as they were.
        try {
            StandardOutputSink().write(report);
        } catch (const ReportOutputError& error) {
            throw JobFailure(std::string(error.what()) + "; nothing closed");
        }
        closeSeason(file, log, name);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
    return kExitDone;
}

}  // namespace bsk
