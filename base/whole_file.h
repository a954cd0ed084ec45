#pragma once
// Whole files that appear whole or not at all: the new content is written to a temporary file
// beside the target, synced, and renamed (or linked) into place, and the directory is synced,
// so that a crash at any moment leaves either the old file or the new one.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace bsk {

enum class Placement {
    Replace,  // over the file of that name (there may be none)
    New,      // only where there is no file of that name yet (EEXIST otherwise)
};

// Reads the whole file at path into content. Returns 0 or the errno.
int readWholeFile(const std::filesystem::path& path, std::string& content);

// Puts content in place as target with the permission bits mode. Returns 0 or the errno;
// on failure target is as it was and no temporary file is left.
int writeWholeFile(const std::filesystem::path& target, std::string_view content, mode_t mode,
                   Placement placement);

// Creates a new temporary file of target beside it (a name that removeLeftovers finds and that
// no search for target matches), opened for reading and writing with the permission bits
// mode (less the umask). Sets temporary to its path; an invalid descriptor with errno set when
// it cannot be created.
UniqueFd createTemporary(const std::filesystem::path& target, mode_t mode,
                         std::filesystem::path& temporary);

// Removes the temporary files of target that a writer killed before its rename left behind.
// Only for a caller that holds the lock under which every writer of target writes.
void removeLeftovers(const std::filesystem::path& target);

}  // namespace bsk
