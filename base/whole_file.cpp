#include "base/whole_file.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "base/write_all.h"

namespace bsk {

namespace {

// The end of a temporary file's name: as many characters of kNameLetters.
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kCreateAttempts = 100;

std::filesystem::path directoryOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The start of the names of target's temporary files: a dot (they stay out of listings) and
// the target's name.
std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".";
}

int syncDirectory(const std::filesystem::path& directory) {
    UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return errno;
    if (::fsync(dir.get()) != 0) return errno;
    return dir.close();
}

// The errno of a library call that failed, which may not have set it.
int failedWith(int fallback) {
    return errno != 0 ? errno : fallback;
}

// Gives the new temporary file the owner and group of model where this user may (the group
// alone where only that may be given), then its mode, POSIX ACL and extended attributes (those
// that carry an ACL are the ACL's own, and the library's list of attributes never copied).
int copyMetadata(int model, int file, const std::filesystem::path& temporary) {
    struct stat status {};
    if (::fstat(model, &status) != 0) return errno;
    if (::fchown(file, status.st_uid, status.st_gid) != 0) {
        (void)::fchown(file, static_cast<uid_t>(-1), status.st_gid);
    }
    // After the owner, which clears the set-ID bits.
    if (::fchmod(file, status.st_mode & 07777) != 0) return errno;
    errno = 0;
    if (::perm_copy_fd("", model, temporary.c_str(), file, nullptr) != 0) {
        return failedWith(ENOTSUP);
    }
    errno = 0;
    if (::attr_copy_fd("", model, temporary.c_str(), file, nullptr, nullptr) != 0) {
        return failedWith(ENOTSUP);
    }
    return 0;
}

// Writes content to the new temporary file, syncs it and closes it, then links it into place
// as target, where no file of that name is yet.
int linkTemporary(UniqueFd& file, const std::filesystem::path& temporary,
                  const std::filesystem::path& target, std::string_view content) {
    int error = writeAll(file.get(), content);
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (error == 0) error = file.close();
    if (error == 0 && ::link(temporary.c_str(), target.c_str()) != 0) error = errno;
    ::unlink(temporary.c_str());
    if (error != 0) return error;
    return syncDirectory(directoryOf(target));
}

}  // namespace

UniqueFd openRegularFile(const std::filesystem::path& path, int& error) {
    // Not blocking: opening a FIFO waits for no writer.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    error = 0;
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
    }
    if (error != 0) file.reset();
    return file;
}

int readWholeFile(const std::filesystem::path& path, std::string& content) {
    content.clear();
    int error = 0;
    const UniqueFd file = openRegularFile(path, error);
    if (error != 0) return error;
    return readWholeFile(file.get(), content);
}

int readWholeFile(int fd, std::string& content) {
    content.clear();
    struct stat status {};
    if (::fstat(fd, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char block[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, block, sizeof block, static_cast<off_t>(content.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        content.append(block, static_cast<std::size_t>(got));
    }
    return 0;
}

UniqueFd createTemporary(const std::filesystem::path& target, mode_t mode,
                         std::filesystem::path& temporary) {
    const std::filesystem::path directory = directoryOf(target);
    const std::string prefix = temporaryPrefix(target);
    std::random_device randomSource;
    std::uniform_int_distribution<std::size_t> letterAt(0, kNameLetters.size() - 1);
    UniqueFd file;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string name = prefix;
        for (std::size_t index = 0; index < kTemporarySuffixLength; ++index) {
            name += kNameLetters[letterAt(randomSource)];
        }
        temporary = directory / name;
        file.reset(::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (file.valid() || errno != EEXIST) break;
    }
    return file;
}

int writeNewWholeFile(const std::filesystem::path& target, std::string_view content, mode_t mode) {
    std::filesystem::path temporary;
    UniqueFd file = createTemporary(target, 0600, temporary);
    if (!file.valid()) return errno;
    if (::fchmod(file.get(), mode) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return linkTemporary(file, temporary, target, content);
}

int replaceWholeFile(const std::filesystem::path& target, std::string_view content, int model) {
    StagedFile staged;
    if (const int error = staged.stage(target, content, model)) return error;
    return staged.place();
}

StagedFile::~StagedFile() {
    discard();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      file_(std::move(other.file_)) {
    other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        file_ = std::move(other.file_);
        other.temporary_.clear();
    }
    return *this;
}

void StagedFile::discard() {
    file_.reset();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

int StagedFile::create(const std::filesystem::path& target, int model) {
    discard();
    target_ = target;
    file_ = createTemporary(target, 0600, temporary_);
    if (!file_.valid()) {
        const int error = errno;
        temporary_.clear();
        return error;
    }
    if (const int error = copyMetadata(model, file_.get(), temporary_)) {
        discard();
        return error;
    }
    return 0;
}

int StagedFile::write(std::string_view content) {
    if (!file_.valid()) return EBADF;
    return writeAll(file_.get(), content);
}

int StagedFile::sync() {
    if (!file_.valid()) return EBADF;
    if (::fsync(file_.get()) != 0) return errno;
    return file_.close();
}

int StagedFile::place() {
    if (temporary_.empty() || file_.valid()) return EBADF;  // not synced yet
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
    temporary_.clear();
    return syncDirectory(directoryOf(target_));
}

int StagedFile::stage(const std::filesystem::path& target, std::string_view content, int model) {
    int error = create(target, model);
    if (error == 0) error = write(content);
    if (error == 0) error = sync();
    if (error != 0) discard();
    return error;
}

int syncDirectoryOf(const std::filesystem::path& path) {
    return syncDirectory(directoryOf(path));
}

int removeFileDurably(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
    return syncDirectory(directoryOf(path));
}

void removeLeftovers(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directoryOf(target), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() < prefix.size() + kTemporarySuffixLength) {
            continue;
        }
        // A temporary file, or the journal SQLite keeps beside one that a copy of the game log
        // was written into.
        const std::string_view end =
            std::string_view(name).substr(prefix.size() + kTemporarySuffixLength);
        if ((end.empty() || end == "-journal" || end == "-wal" || end == "-shm") &&
            entry.is_regular_file(error)) {
            ::unlink(entry.path().c_str());
        }
    }
}

}  // namespace bsk
