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

// Opens the file at path for reading; an invalid descriptor and error set (EISDIR for a
// directory, EINVAL for anything else that is not a regular file) when it is not one.
UniqueFd openRegularFile(const std::filesystem::path& path, int& error);

// Reads the whole file at path into content. Returns 0 or the errno.
int readWholeFile(const std::filesystem::path& path, std::string& content);
// The same for the open file fd, read from its start.
int readWholeFile(int fd, std::string& content);

// Puts content in place as target where there is no file of that name yet (EEXIST otherwise),
// with the permission bits mode. Returns 0 or the errno; on failure target is as it was and no
// temporary file is left.
int writeNewWholeFile(const std::filesystem::path& target, std::string_view content, mode_t mode);

// Puts content in place as target, over the file of that name (there may be none), with the
// owner and group (as far as this user may give them), mode, POSIX ACL and extended attributes
// of the open file model; never with those of the file it replaces, and a symbolic link at
// target is replaced, not followed. Returns 0 or the errno; on failure target is as it was and
// no temporary file is left.
int replaceWholeFile(const std::filesystem::path& target, std::string_view content, int model);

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
