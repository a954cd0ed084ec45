#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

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

// Writes content to the new temporary file and syncs it.
int fillTemporary(int fd, std::string_view content, mode_t mode) {
    if (const int error = writeAll(fd, content)) return error;
    if (::fchmod(fd, mode) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return 0;
}

}  // namespace

int readWholeFile(const std::filesystem::path& path, std::string& content) {
    content.clear();
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return errno;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), block, sizeof block);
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

int writeWholeFile(const std::filesystem::path& target, std::string_view content, mode_t mode,
                   Placement placement) {
    const std::filesystem::path directory = directoryOf(target);
    std::filesystem::path temporary;
    UniqueFd file = createTemporary(target, 0600, temporary);
    if (!file.valid()) return errno;
    // A replaced file keeps its owner and group where this user may give them (a data file
    // shared through its group stays readable to the group), as far as the system lets it.
    if (struct stat replaced{}; placement == Placement::Replace &&
                                ::stat(target.c_str(), &replaced) == 0 &&
                                ::fchown(file.get(), replaced.st_uid, replaced.st_gid) != 0) {
        (void)::fchown(file.get(), static_cast<uid_t>(-1), replaced.st_gid);
    }
    int error = fillTemporary(file.get(), content, mode);
    if (error == 0) error = file.close();
    if (error == 0) {
        const int placed = placement == Placement::Replace
                               ? ::rename(temporary.c_str(), target.c_str())
                               : ::link(temporary.c_str(), target.c_str());
        if (placed != 0) error = errno;
    }
    if (error != 0 || placement == Placement::New) ::unlink(temporary.c_str());
    if (error != 0) return error;
    return syncDirectory(directory);
}

void removeLeftovers(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directoryOf(target), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix) &&
            entry.is_regular_file(error)) {
            ::unlink(entry.path().c_str());
        }
    }
}

}  // namespace bsk
