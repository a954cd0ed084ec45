#include "core/data/backup_file.h"

#include <string>

#include "base/whole_file.h"

namespace bsk {

std::filesystem::path backupPathFor(const std::filesystem::path& dataFile) {
    return dataFile.parent_path() / kBackupFileName;
}

int writeBackup(const std::filesystem::path& dataFile, int dataFd, std::string_view content) {
    return replaceWholeFile(backupPathFor(dataFile), content, dataFd);
}

int backUpDataFile(const std::filesystem::path& dataFile, int dataFd) {
    std::string content;
    if (const int error = readWholeFile(dataFd, content)) return error;
    return writeBackup(dataFile, dataFd, content);
}

}  // namespace bsk
