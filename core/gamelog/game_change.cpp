#include "core/gamelog/game_change.h"

#include "base/digest.h"
#include "base/whole_file.h"
#include "core/data/file_problem.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/season_close.h"

namespace bsk {

namespace {

[[noreturn]] void failOnDataFile(const DataFile& dataFile, int error) {
    throw GameLogError(dataFileName(dataFile) + ": " + fileProblem(error), error);
}

// Step 2: the change recorded as pending with the new data file's digest.
std::int64_t recordPending(GameLog& log, const LogChange& change, std::string_view digest) {
    switch (change.kind) {
        case LogChange::Kind::AddGame:
            return log.addGame(change.game, change.lines, digest);
        case LogChange::Kind::EndLiveGame:
            log.endLiveGame(change.gameId, change.lines, digest, change.game.opponentScore);
            return change.gameId;
        case LogChange::Kind::RemoveGame:
            log.markRemoving(change.gameId, digest);
            return change.gameId;
    }
    return 0;
}

void complete(GameLog& log, const Game& game) {
    if (game.state == GameState::Removing) {
        log.deleteGame(game.id);
    } else {
        log.setState(game.id, GameState::Applied);
    }
}

void undo(GameLog& log, const Game& game) {
    if (game.state == GameState::Removing) {
        log.setState(game.id, GameState::Applied);
    } else if (game.source == kLiveSource) {
        log.returnToLive(game.id);
    } else {
        log.deleteGame(game.id);
    }
}

}  // namespace

std::filesystem::path replacedPathOf(const DataFile& dataFile) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(dataFile.path(), error);
    return error ? dataFile.path() : resolved;
}

std::int64_t changeTotals(DataFile& dataFile, GameLog& log, std::string_view newContent,
                          const LogChange& change, const ChangeSeam& seam) {
    auto reached = [&seam](ChangeStep step) {
        if (seam) seam(step);
    };
    StagedFile staged;
    if (const int error =
            staged.stage(replacedPathOf(dataFile), newContent, dataFile.descriptor())) {
        failOnDataFile(dataFile, error);
    }
    reached(ChangeStep::NewFileWritten);

    const std::int64_t id = recordPending(log, change, digestOf(newContent));
    reached(ChangeStep::LogRecorded);

    if (const int error = staged.place()) {
        const std::optional<Game> pending = log.game(id);
        if (pending) undo(log, *pending);
        failOnDataFile(dataFile, error);
    }
    reached(ChangeStep::Renamed);

    // Step 4 need not be on the disk before the job ends: lost in a crash, the game is still
    // pending with the digest of the data file in place, and the next open completes it.
    const std::optional<Game> pending = log.game(id);
    if (pending) {
        log.setSyncedCommits(false);
        try {
            complete(log, *pending);
        } catch (const GameLogError&) {
            log.setSyncedCommits(true);
            throw;
        }
        log.setSyncedCommits(true);
    }
    reached(ChangeStep::Applied);
    return id;
}

void completePendingChanges(DataFile& dataFile, GameLog& log) {
    // A season close that was stopped may have moved the log aside: it is back, or gone for
    // good, before the log is read.
    if (completeStoppedClose(dataFile)) log = GameLog(log.path(), GameLog::Access::ReadWrite);
    removeLeftovers(dataFile.path());
    const std::filesystem::path replaced = replacedPathOf(dataFile);
    if (replaced != dataFile.path()) removeLeftovers(replaced);
    const std::vector<Game> pending = log.pendingGames();
    // Nothing stopped: the data file need not be read.
    if (pending.empty() && !log.pairDigest()) return;
    std::string content;
    if (const int error = readWholeFile(dataFile.descriptor(), content)) {
        failOnDataFile(dataFile, error);
    }
    const std::string digest = digestOf(content);
    for (const Game& game : pending) {
        if (game.digest == digest) {
            complete(log, game);
        } else {
            undo(log, game);
        }
    }
    completeStoppedRestore(dataFile, log, digest);
}

}  // namespace bsk
