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

// A new content of target written to a temporary file beside it and synced, but not yet in
// place: a change that puts several files in place writes them all first. The temporary file
// takes the owner and group (as far as this user may give them), mode, POSIX ACL and extended
// attributes of the open file model. Dropped before place(), it removes its temporary file.
class StagedFile {
  public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the empty temporary file of target, for write() or for another writer that
    // fills it by temporaryPath(). Returns 0 or the errno.
    int create(const std::filesystem::path& target, int model);
    // Appends content. Returns 0 or the errno.
    int write(std::string_view content);
    // Puts what was written on the disk and closes the file. Returns 0 or the errno.
    int sync();
    // Renames the synced file over target (a symbolic link there is replaced, not followed)
    // and syncs the directory. Returns 0 or the errno; on failure target is as it was.
    int place();

    // create(), write() and sync() in one. Returns 0 or the errno.
    int stage(const std::filesystem::path& target, std::string_view content, int model);

    const std::filesystem::path& temporaryPath() const { return temporary_; }
    const std::filesystem::path& target() const { return target_; }

  private:
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd file_;
};

// Syncs the directory that holds path's entry. Returns 0 or the errno.
int syncDirectoryOf(const std::filesystem::path& path);

// Removes the file at path (there may be none) and syncs its directory. Returns 0 or the errno.
int removeFileDurably(const std::filesystem::path& path);

// Creates a new temporary file of target beside it (a name that removeLeftovers finds and that
// no search for target matches), opened for reading and writing with the permission bits
// mode (less the umask). Sets temporary to its path; an invalid descriptor with errno set when
// it cannot be created.
UniqueFd createTemporary(const std::filesystem::path& target, mode_t mode,
                         std::filesystem::path& temporary);

// Removes the temporary files of target that a writer killed before its rename left behind,
// with the journal, -wal and -shm files SQLite keeps beside a temporary database.
// Only for a caller that holds the lock under which every writer of target writes.
void removeLeftovers(const std::filesystem::path& target);

}  // namespace bsk
