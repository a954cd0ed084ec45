#pragma once
// A change of the totals that a game makes (an import, a live game's end, a removal), in four
// steps under the data file's exclusive lock, so that killed at any moment the data file and
// its log agree (the game is in the log and its counts in the totals, or neither):
//   1. the new data file is written beside it and synced;
//   2. one log transaction records the change as pending (the game in state adding, or marked
//      removing) with the digest of the new data file's bytes;
//   3. the new data file is renamed into place and the directory synced;
//   4. the game becomes applied (or is deleted).
// completePendingChanges() finishes or undoes a change that was stopped between them.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// What the log records in step 2.
struct LogChange {
    enum class Kind { AddGame, EndLiveGame, RemoveGame };
    Kind kind = Kind::AddGame;
    Game game;  // AddGame: the game (its number, state and digest are given); EndLiveGame: its
                // opponentScore
    std::vector<GameLine> lines;  // AddGame, EndLiveGame: its lines
    std::int64_t gameId = 0;      // EndLiveGame, RemoveGame: the game's number
};

// The step just done, for a fault seam called after each one.
enum class ChangeStep { NewFileWritten = 1, LogRecorded = 2, Renamed = 3, Applied = 4 };
using ChangeSeam = std::function<void(ChangeStep)>;

// Puts newContent in place as the data file (open under the exclusive lock) and change in its
// log by the four steps; seam (when set) is called after each step, so that a test can stop
// the change there. Returns the game's number. Throws GameLogError naming the file and the
// reason when a step fails: up to step 3 nothing is changed (the log's step is taken back);
// when step 4 fails the totals hold the change and the next completePendingChanges()
// completes it in the log.
std::int64_t changeTotals(DataFile& dataFile, GameLog& log, std::string_view newContent,
                          const LogChange& change, const ChangeSeam& seam = {});

// At an exclusive open of the data file, before anything else: each game left adding or
// removing is completed when the data file's digest is the game's digest, and undone
// otherwise (an added game is deleted, a live game's end goes back to live, a removal back to
// applied); a season close or a restore that was stopped is finished or taken back
// (season_close.h, backup_pair.h), and a new data file left beside the data file is removed.
// log, opened before, is opened again when a stopped close put it back. Throws GameLogError.
void completePendingChanges(DataFile& dataFile, GameLog& log);

// The path a new data file is renamed over: the data file, or where its symbolic link points,
// so that the link and the file it names stay one.
std::filesystem::path replacedPathOf(const DataFile& dataFile);

}  // namespace bsk
