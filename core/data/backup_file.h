#pragma once
// The backup BSKTBALL.BAK: the data file as it was before the first change of a run, kept
// beside it (one generation).

#include <filesystem>
#include <string_view>

namespace bsk {

inline constexpr const char* kBackupFileName = "BSKTBALL.BAK";

// The backup's path for the data file at dataFile.
std::filesystem::path backupPathFor(const std::filesystem::path& dataFile);

// Keeps content (the data file's bytes) as the backup, whole or not at all, with the data
// file's permissions. Returns 0 or the errno.
int writeBackup(const std::filesystem::path& dataFile, std::string_view content);

// Keeps the data file's present bytes as the backup. Returns 0 or the errno.
int backUpDataFile(const std::filesystem::path& dataFile);

}  // namespace bsk
