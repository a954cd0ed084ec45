#pragma once
// The backup BSKTBALL.BAK: the data file as it was before the first change of a run, kept
// beside it (one generation).

#include <filesystem>
#include <string_view>

#include "base/whole_file.h"

namespace bsk {

inline constexpr const char* kBackupFileName = "BSKTBALL.BAK";

// The backup's path for the data file at dataFile.
std::filesystem::path backupPathFor(const std::filesystem::path& dataFile);

// Keeps content (the data file's bytes) as the backup of the data file at dataFile, whole or
// not at all, with the owner, group, mode, POSIX ACL and extended attributes of the open data
// file dataFd, never those of a file (or link) already under the backup's name. Returns 0 or
// the errno.
int writeBackup(const std::filesystem::path& dataFile, int dataFd, std::string_view content);

// The same, written and synced into staged but not yet in place (a backup taken with another
// file, as one pair). Returns 0 or the errno.
int stageBackup(const std::filesystem::path& dataFile, int dataFd, std::string_view content,
                StagedFile& staged);

// Keeps the present bytes of the open data file dataFd as the backup. Returns 0 or the errno.
int backUpDataFile(const std::filesystem::path& dataFile, int dataFd);

}  // namespace bsk
