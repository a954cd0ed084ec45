/*
 * Backs up and restores a data file and its game log as a pair. The two are tied by a digest: a
 * log copy is marked with the digest of the data file it belongs to, and a restore compares that
 * mark with the data backup. restorePair swaps the pairs, so what it replaces becomes the new
 * backup. Files are staged beside their targets before the first is placed, and the order of
 * placing lets completeStoppedRestore tell from the mark how far a stopped restore came.
 */
#include "core/gamelog/backup_pair.h"

#include "base/digest.h"
#include "base/whole_file.h"
#include "core/data/backup_file.h"
#include "core/data/file_problem.h"
#include "core/gamelog/game_change.h"

namespace bsk {

namespace {

[[noreturn]] void failOn(const std::filesystem::path& path, int error) {
    throw GameLogError(path.filename().string() + ": " + fileProblem(error), error);
}

void check(const std::filesystem::path& path, int error) {
    if (error != 0) failOn(path, error);
}

std::string bytesOf(const std::filesystem::path& path) {
    std::string content;
    check(path, readWholeFile(path, content));
    return content;
}

// Reads through the descriptor and not the path, so the bytes are those of the file that dataFile
// holds open.
std::string dataBytes(const DataFile& dataFile) {
    std::string content;
    check(dataFile.path(), readWholeFile(dataFile.descriptor(), content));
    return content;
}

// A copy of log paired with the data file of digest, staged as the log backup.
StagedFile stageLogCopy(const DataFile& dataFile, const GameLog& log, std::string_view digest) {
    // The log writes its copy to the temporary path itself, so sync has to come after copyInto to
    // cover those bytes.
    const std::filesystem::path target = logBackupPathFor(dataFile.path());
    StagedFile staged;
    check(target, staged.create(target, dataFile.descriptor()));
    log.copyInto(staged.temporaryPath(), digest);
    check(target, staged.sync());
    return staged;
}

// Removes the log at path with its -wal and -shm files.
void removeLog(const std::filesystem::path& path) {
    // The empty ending is the log itself. Its side files go too, since a -wal file left behind
    // would not belong to the log that takes the name next.
    for (const char* end : {"-wal", "-shm", ""}) {
        const std::filesystem::path file = path.string() + end;
        check(file, removeFileDurably(file));
    }
}

// The log backup's digest of its data file; none when there is no log backup.
std::optional<std::string> logBackupDigest(const DataFile& dataFile) {
    const GameLog backup(logBackupPathFor(dataFile.path()), GameLog::Access::ReadOnly);
    if (!backup.exists()) return std::nullopt;
    std::optional<std::string> digest = backup.pairDigest();
    if (!digest) digest.emplace();  // a log backup without its mark matches nothing
    return digest;
}

// Puts the bytes of the log backup in place as the log (closed meanwhile) and reopens it.
void putLogBackBack(const DataFile& dataFile, GameLog& log) {
    // The backup is read and staged before the log is closed and removed, so a failure up to there
    // leaves the log as it was.
    const std::string content = bytesOf(logBackupPathFor(dataFile.path()));
    const std::filesystem::path path = log.path();
    StagedFile staged;
    check(path, staged.stage(path, content, dataFile.descriptor()));
    log.close();
    removeLog(path);
    check(path, staged.place());
    log = GameLog(path, GameLog::Access::ReadWrite);
}

}  // namespace

std::filesystem::path logBackupPathFor(const std::filesystem::path& dataFile) {
    return dataFile.parent_path() / kLogBackupFileName;
}

void backUpPair(DataFile& dataFile, GameLog& log) {
    backUpPair(dataFile, log, dataBytes(dataFile));
}

// content has to be the data file's current bytes: it becomes the data backup, and its digest
// becomes the mark in the log backup.
void backUpPair(DataFile& dataFile, GameLog& log, std::string_view content) {
    const std::filesystem::path dataBackup = backupPathFor(dataFile.path());
    const std::filesystem::path logBackup = logBackupPathFor(dataFile.path());
    removeLeftovers(dataBackup);
    removeLeftovers(logBackup);
    StagedFile staged;
    check(dataBackup, stageBackup(dataFile.path(), dataFile.descriptor(), content, staged));
    // Either order makes a stop between the two steps show. With a log, the new log backup stands
    // beside the old data backup; without one, the old log backup stands beside the new data
    // backup. When the data differs, so do the digests, and restorePair refuses such a pair
    // instead of mixing two states.
    if (log.exists()) {
        StagedFile logCopy = stageLogCopy(dataFile, log, digestOf(content));
        check(logBackup, logCopy.place());
        check(dataBackup, staged.place());
    } else {
        check(dataBackup, staged.place());
        check(logBackup, removeFileDurably(logBackup));
    }
}

void restorePair(DataFile& dataFile, GameLog& log) {
    const std::filesystem::path dataBackup = backupPathFor(dataFile.path());
    const std::filesystem::path logBackup = logBackupPathFor(dataFile.path());
    removeLeftovers(dataBackup);
    removeLeftovers(logBackup);
    removeLeftovers(log.path());
    const std::string backupContent = bytesOf(dataBackup);
    const std::string backupDigest = digestOf(backupContent);
    const std::optional<std::string> pairedWith = logBackupDigest(dataFile);
    // No log backup at all is accepted, and the data file is then restored alone. This check and
    // the two below come before any staging.
    if (pairedWith && *pairedWith != backupDigest) {
        throw GameLogError(std::string(kLogBackupFileName) + ": not the pair of " +
                           kBackupFileName +
                           " (a backup that was stopped while it was taken); nothing restored");
    }
    if (const std::optional<Game> live = log.liveGame()) {
        throw GameLogError("a game is live: " + live->date +
                           (live->opponent.empty() ? "" : " vs " + live->opponent) +
                           "; nothing restored");
    }
    // The log's own file is replaced and its -wal file removed later, so pending changes are
    // brought into the log first.
    if (log.exists() && !log.checkpoint()) {
        throw GameLogError(log.path().filename().string() +
                           ": locked by another program; nothing restored");
    }

    // Everything is written beside first: what is replaced, as the new pair, and the pair.
    const std::string content = dataBytes(dataFile);
    // The digest of the data file about to be replaced; it marks the new log backup and serves to
    // undo the log if placing the data file fails.
    const std::string digest = digestOf(content);
    StagedFile newDataBackup;
    check(dataBackup, stageBackup(dataFile.path(), dataFile.descriptor(), content, newDataBackup));
    std::optional<StagedFile> newLogBackup;
    if (log.exists()) newLogBackup = stageLogCopy(dataFile, log, digest);
    // The old backups' contents are staged here, before the new pair takes over their names
    // further down.
    StagedFile restoredData;
    check(dataFile.path(),
          restoredData.stage(replacedPathOf(dataFile), backupContent, dataFile.descriptor()));
    std::optional<StagedFile> restoredLog;
    if (pairedWith) {
        restoredLog.emplace();
        check(log.path(),
              restoredLog->stage(log.path(), bytesOf(logBackup), dataFile.descriptor()));
    }
    const std::filesystem::path logPath = log.path();
    log.close();

    // The new pair, then the log (marked with the restored data file's digest), then the data
    // file: a stop after the log is finished or taken back at the next exclusive open.
    if (newLogBackup) {
        check(logBackup, newLogBackup->place());
    } else {
        check(logBackup, removeFileDurably(logBackup));
    }
    check(dataBackup, newDataBackup.place());
    // The restored log still carries the mark from its time as a backup. Until the data file is
    // placed too, that mark differs from the digest of the data on disk, which shows that the
    // restore is unfinished.
    if (restoredLog) {
        removeLog(logPath);
        check(logPath, restoredLog->place());
        log = GameLog(logPath, GameLog::Access::ReadWrite);
        // If the data file cannot be placed, the log must not stay ahead of it: a mark that
        // differs from digest makes completeStoppedRestore bring back the log just copied to the
        // log backup, and then the error is thrown.
        if (const int error = restoredData.place()) {
            completeStoppedRestore(dataFile, log, digest);
            failOn(dataFile.path(), error);
        }
        // With both files in place the mark has to go, or the next change to the data file would
        // make the log look like one left by a stopped restore.
        log.clearPairDigest();
    } else {
        // The backup had no log, so the current one is removed as well; its copy is in the new log
        // backup.
        check(dataFile.path(), restoredData.place());
        removeLog(logPath);
        log = GameLog(logPath, GameLog::Access::ReadWrite);
    }
}

// Finishes or takes back a restore from the log's mark; dataDigest is the digest of the data file
// as it is now. An equal mark means that the data file was placed too, so only the mark is
// cleared. A different one means that the log alone was placed, and the previous log comes back
// from the log backup.
void completeStoppedRestore(DataFile& dataFile, GameLog& log, std::string_view dataDigest) {
    const std::optional<std::string> mark = log.pairDigest();
    if (!mark) return;
    if (*mark != dataDigest) {
        // A missing log backup compares as different too, so the log is put back only from a copy
        // that belongs to this data file.
        if (logBackupDigest(dataFile) != std::optional<std::string>(dataDigest)) {
            throw GameLogError(log.path().filename().string() +
                               ": left by a restore that was stopped, and " + kLogBackupFileName +
                               " is not the pair of the data file");
        }
        putLogBackBack(dataFile, log);
    }
    // Needed on both paths: a log just put back from the backup carries that copy's mark.
    log.clearPairDigest();
}

}  // namespace bsk
