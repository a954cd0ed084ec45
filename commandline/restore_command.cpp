/*
 * Puts the backup pair back in place of the data file and its log. runRestore opens both for
 * change, looks at which backups exist, announces the outcome and then leaves the exchange to
 * restorePair.
 */
#include "commandline/restore_command.h"

#include <sys/stat.h>

#include "commandline/command_line.h"
#include "commandline/game_jobs.h"
#include "core/data/backup_file.h"
#include "core/data/file_problem.h"
#include "core/gamelog/backup_pair.h"

namespace bsk {

namespace {

// lstat does not follow a symbolic link, so a link whose target is gone still counts as there.
bool isThere(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

void setUpRestore(CLI::App& /*command*/, RestoreOptions& /*options*/) {}

int runRestore(const RestoreOptions& /*options*/, const Context& context) {
    DataFile file;
    GameLog log = openForChange(context, file);
    const std::string dataName = dataFileName(file);
    const std::string logName = log.path().filename().string();
    if (!isThere(backupPathFor(file.path()))) {
        throw JobFailure(std::string(kBackupFileName) + ": no backup to restore; nothing restored");
    }
    // Looked up before restorePair, which makes new backups out of the files it replaces.
    const bool logBackup = isThere(logBackupPathFor(file.path()));
    std::string report = dataName + " put back from " + kBackupFileName;
    report += logBackup ? ", " + logName + " from " + kLogBackupFileName
                        : ", " + logName + " removed (there was no game log then)";
    report += "; what they replaced is the backup now (restore again to undo this)\n";
    writeOut(report);
    withGameLog(file, [&] { restorePair(file, log); });
    return kExitDone;
}

}  // namespace bsk
