/*
 * Opens the game log beside its data file for the commands and turns log and output errors into
 * JobFailure. For a change, openForChange first gets hold of the right data file, then opens the
 * log and settles any pending change before the caller sees either. The remaining helpers share
 * the number check, the refusal and the writing to standard output.
 */
#include "commandline/game_jobs.h"

#include "commandline/command_options.h"
#include "commandline/standard_output.h"
#include "core/data/file_problem.h"
#include "core/gamelog/game_change.h"

namespace bsk {

namespace {

// Opening the data file again when another program replaced it between the open and the lock.
constexpr int kOpenAttempts = 3;

}  // namespace

GameLog openLogForReading(const DataFile& file) {
    try {
        return GameLog(GameLog::pathFor(file.path()), GameLog::Access::ReadOnly);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
}

GameLog openForChange(const Context& context, DataFile& file) {
    context.enterDirectory();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        file.setStatus(file_status::Ok);
        file.open(DataFile::Access::ReadWrite);
        // Leaves the loop on a failed open as well as on a match. A third mismatch sets FileLost,
        // so the check below throws and the closed file is never used.
        if (file.status() != file_status::Ok || file.isSameFile(file.path())) break;
        file.close();
        if (attempt + 1 == kOpenAttempts) file.setStatus(file_status::FileLost);
    }
    if (file.status() != file_status::Ok) {
        throw JobFailure(dataFileName(file) + ": " + dataFileOpenProblem(file));
    }
    std::optional<GameLog> log;
    withGameLog(file, [&] {
        log.emplace(GameLog::pathFor(file.path()), GameLog::Access::ReadWrite);
        completePendingChanges(file, *log);
    });
    return std::move(*log);
}

std::int64_t gameNumberOf(const std::string& text) {
    return wholeArgument(text, 1, "N");
}

void failNoGame(std::int64_t id) {
    throw JobFailure("game " + std::to_string(id) + ": no such game in the game log");
}

void writeOut(const std::string& text) {
    try {
        StandardOutputSink().write(text);
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
}

}  // namespace bsk
