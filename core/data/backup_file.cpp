#include "core/data/backup_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "base/whole_file.h"

namespace bsk {

std::filesystem::path backupPathFor(const std::filesystem::path& dataFile) {
    return dataFile.parent_path() / kBackupFileName;
}

int writeBackup(const std::filesystem::path& dataFile, std::string_view content) {
    struct stat status {};
    if (::stat(dataFile.c_str(), &status) != 0) return errno;
    return writeWholeFile(backupPathFor(dataFile), content, status.st_mode & 07777,
                          Placement::Replace);
}

int backUpDataFile(const std::filesystem::path& dataFile) {
    std::string content;
    if (const int error = readWholeFile(dataFile, content)) return error;
    return writeBackup(dataFile, content);
}

}  // namespace bsk
