#pragma once
// The backup as one pair: BSKTBALL.BAK (the data file, core/data/backup_file.h) and
// BSKTBALL.DB.BAK (its game log), taken at the same moment under the data file's exclusive
// lock. A copy of the log holds the digest of the data file it was taken with (its table
// backup_pair), so a pair whose taking was stopped between its two renames is known: the two
// files do not match and no restore uses them. When there was no log, the pair is the data
// backup alone: the stale log backup is removed after the new data backup is in place, so
// a stop between the two leaves a log backup that does not match, never one that seems to.

#include <filesystem>
#include <string_view>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"

namespace bsk {

inline constexpr const char* kLogBackupFileName = "BSKTBALL.DB.BAK";

// The log backup's path for the data file at dataFile.
std::filesystem::path logBackupPathFor(const std::filesystem::path& dataFile);

// Takes the pair: the present bytes of the data file (open under the exclusive lock) and of
// its log (SQLite's online backup), each written to a temporary file, synced and renamed.
// Throws GameLogError naming the file and the reason.
void backUpPair(DataFile& dataFile, GameLog& log);
// The same with the data file's present bytes already read.
void backUpPair(DataFile& dataFile, GameLog& log, std::string_view dataContent);

// Puts the pair back as the data file and its log (a pair without a log backup removes the
// log, with its -wal and -shm files), keeping what it replaced as the new pair, so that a
// second restore undoes the first. Refused, nothing changed, when there is no data backup,
// the two backups do not match, or a game is live. A restore stopped after the log was put
// back is finished or taken back by completePendingChanges(); a stop between the two backups'
// renames leaves the present pair as it was and a backup that no restore takes. Not yet
// covered: a restore of a pair without a log stopped between putting the data file back and
// removing the log. Throws GameLogError naming the file and the reason.
void restorePair(DataFile& dataFile, GameLog& log);

// For completePendingChanges(): a log put back by a restore that was stopped before the data
// file was (its backup_pair digest is not dataDigest, the data file's) goes back to what it
// was (the log backup, paired with the data file); one whose data file was put back too loses
// its mark.
void completeStoppedRestore(DataFile& dataFile, GameLog& log, std::string_view dataDigest);

}  // namespace bsk
