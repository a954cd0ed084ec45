/*
 * Keeps a copy of the data file in the same directory, either put in place at once or staged for
 * the caller to place later.
 */
#include "core/data/backup_file.h"

#include <string>

namespace bsk {

std::filesystem::path backupPathFor(const std::filesystem::path& dataFile) {
    return dataFile.parent_path() / kBackupFileName;
}

int writeBackup(const std::filesystem::path& dataFile, int dataFd, std::string_view content) {
    return replaceWholeFile(backupPathFor(dataFile), content, dataFd);
}

int stageBackup(const std::filesystem::path& dataFile, int dataFd, std::string_view content,
                StagedFile& staged) {
    return staged.stage(backupPathFor(dataFile), content, dataFd);
}

int backUpDataFile(const std::filesystem::path& dataFile, int dataFd) {
    std::string content;
    // A failed read returns here, before the earlier backup is touched.
    if (const int error = readWholeFile(dataFd, content)) return error;
    return writeBackup(dataFile, dataFd, content);
}

}  // namespace bsk
