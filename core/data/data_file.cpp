#include "core/data/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/whole_file.h"

namespace bsk {

namespace {

constexpr std::int32_t kBlockRecords = 1024;

constexpr std::array<std::string_view, 18> kFileErrorMessages = {
    "Parity error",
    "Illegal Device Number",
    "Illegal I/O Request",
    "Data Communications Timeout",
    "Volume Went Offline",
    "File Lost In Directory",
    "Bad File Name",
    "No Room On Volume",
    "Volume Not Found",
    "File not found",
    "Duplicate Directory Entry",
    "File Already Open",
    "File Not Open",
    "Bad Input Information",
    "Ring Buffer Overflow",
    "Write Protected Volume",
    "Illegal Block",
    "Illegal Buffer",
};

// Reads up to size bytes at offset, retrying after interruptions and short counts. Returns
// the bytes read (fewer only at the end of the file), or -1 with errno set when a read fails,
// even after part was read: a read that runs into a bad block must not pass for the end.
ssize_t readFully(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// The name of the data file in directory, found in any case; the exact name wins when
// several entries match. Empty with errno set when there is none or the directory cannot be
// read.
std::string findDataFileName(const std::filesystem::path& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return {};
    std::string found;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (::strcasecmp(entry->d_name, kDataFileName) != 0) continue;
        if (name == kDataFileName) {
            found = name;
            break;
        }
        if (found.empty() || name < found) found = name;
    }
    const int listError = errno;
    ::closedir(listing);
    errno = found.empty() ? (listError != 0 ? listError : ENOENT) : 0;
    return found;
}

// name when directory holds an entry of that name exactly; empty with errno set otherwise.
std::string findNamedFile(const std::filesystem::path& directory, const std::string& name) {
    struct stat entry {};
    if (::lstat((directory / name).c_str(), &entry) != 0) return {};
    return name;
}

// Locks the open file against other running copies for as long as it stays open; the status.
std::int16_t lockForThisRun(const UniqueFd& fd, int lockKind = LOCK_EX) {
    int result;
    do {
        result = ::flock(fd.get(), lockKind | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? file_status::Ok : statusForErrno(errno);
}

}  // namespace

std::int16_t statusForErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return file_status::NotFound;
        case EBADF:
        case EISDIR:
            return file_status::NotOpen;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return file_status::NoRoom;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return file_status::WriteProtected;
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
            return file_status::BadFileName;
#if EAGAIN != EWOULDBLOCK
        case EAGAIN:
#endif
        case EWOULDBLOCK:
            return file_status::AlreadyOpen;
        case EEXIST:
            return 11;  // Duplicate Directory Entry
        case ENXIO:
        case ENODEV:
            return 2;  // Illegal Device Number
        case ETIMEDOUT:
            return 4;  // Data Communications Timeout
        case ENOMEDIUM:
            return 5;  // Volume Went Offline
        case ESTALE:
            return file_status::FileLost;
        default:
            return file_status::IllegalRequest;  // EIO and everything else
    }
}

std::string_view fileErrorMessage(std::int16_t status) {
    if (status < 1 || status > static_cast<int>(kFileErrorMessages.size())) {
        return "Unknown Error!";
    }
    return kFileErrorMessages[static_cast<std::size_t>(status - 1)];
}

DataFile::DataFile(std::filesystem::path directory)
    : directory_(std::move(directory)), notOpenStatus_(file_status::NotOpen) {}

DataFile::DataFile(std::filesystem::path directory, std::string fileName)
    : directory_(std::move(directory)),
      fileName_(std::move(fileName)),
      notOpenStatus_(file_status::NotOpen) {}

DataFile::~DataFile() {
    close();
}

void DataFile::open(Access access) {
    close();
    status_ = file_status::Ok;
    openError_ = 0;
    const bool shared = access == Access::ReadShared;
    const std::string name =
        fileName_ ? findNamedFile(directory_, *fileName_) : findDataFileName(directory_);
    foundName_ = name;
    UniqueFd fd;
    if (!name.empty()) {
        // Opened without blocking, so that a FIFO of the name answers at once (its reads fail)
        // instead of waiting for a writer; then set back to blocking reads and writes.
        fd.reset(::open((directory_ / name).c_str(),
                        (shared ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK));
        if (fd.valid()) ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    }
    // A directory opens for reading, but holds no records: refused as the open for writing
    // refuses it.
    struct stat opened {};
    if (fd.valid() && ::fstat(fd.get(), &opened) == 0 && S_ISDIR(opened.st_mode)) {
        fd.reset();
        errno = EISDIR;
    }
    if (!fd.valid()) {
        openError_ = errno;
        status_ = statusForErrno(errno);
        // A missing file is reported by the open itself; positioning later says "not open".
        notOpenStatus_ = status_ == file_status::NotFound ? file_status::NotOpen : status_;
        return;
    }
    status_ = lockForThisRun(fd, shared ? LOCK_SH : LOCK_EX);
    if (status_ != file_status::Ok) {
        openError_ = errno;
        notOpenStatus_ = status_;
        return;
    }
    // An empty file (what a creation that failed on a full disk used to leave) holds nothing:
    // opened for writing, it stays locked while create() puts a whole one in its place. A
    // reader (the check among them) sees it as it is.
    if (!shared && S_ISREG(opened.st_mode) && opened.st_size == 0) {
        emptyFile_ = std::move(fd);
        emptyFileName_ = name;
        status_ = file_status::NotFound;
        return;
    }
    fd_ = std::move(fd);
    path_ = directory_ / name;
}

void DataFile::create(const ControlRecord& control) {
    UniqueFd emptyFile = std::move(emptyFile_);
    const std::string emptyName = std::exchange(emptyFileName_, {});
    close();
    status_ = file_status::Ok;
    const std::filesystem::path target =
        directory_ / (emptyName.empty() ? lookedForName() : emptyName);

    // Beside the data file, under a name that the search for the data file never matches and
    // that the next writer under the data file's lock removes if this run is killed meanwhile.
    std::filesystem::path temporary;
    UniqueFd fd = createTemporary(target, 0644, temporary);
    const bool madeTemporary = fd.valid();
    status_ = fd.valid() ? lockForThisRun(fd) : statusForErrno(errno);
    if (status_ == file_status::Ok) {
        fd_ = std::move(fd);
        seek(1);
        write(control.bytes);  // checked for a short count and synced
        if (status_ == file_status::Ok) {
            // Into place: linked where no file of the name may appear meanwhile, or renamed
            // over the empty file that is locked here.
            int placed = emptyName.empty() ? ::link(temporary.c_str(), target.c_str())
                                           : ::rename(temporary.c_str(), target.c_str());
            if (placed != 0 && emptyName.empty() && (errno == EPERM || errno == EOPNOTSUPP)) {
                // A file system without hard links.
                placed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                                     RENAME_NOREPLACE);
            }
            if (placed != 0) status_ = statusForErrno(errno);
        }
        if (status_ != file_status::Ok) fd_.reset();
    }
    if (madeTemporary) ::unlink(temporary.c_str());
    emptyFile.reset();
    if (status_ != file_status::Ok) {
        notOpenStatus_ = status_;
        return;
    }
    // The new entry on the disk too.
    if (const UniqueFd directoryFd(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        directoryFd.valid()) {
        ::fsync(directoryFd.get());
    }
    path_ = target;
    position_ = 1;
}

void DataFile::close() {
    emptyFile_.reset();
    emptyFileName_.clear();
    fd_.reset();  // releases the lock
    path_.clear();
    notOpenStatus_ = file_status::NotOpen;
    position_ = 1;
    endOfFile_ = false;
    blockRecords_ = 0;
}

void DataFile::seek(std::int32_t recordNumber) {
    if (status_ != file_status::Ok) return;
    if (!isOpen()) {
        status_ = notOpenStatus_;
        return;
    }
    if (recordNumber < 1) {
        status_ = file_status::IllegalBlock;
        return;
    }
    position_ = recordNumber;
    endOfFile_ = false;
}

void DataFile::read(RecordBuffer& record) {
    if (status_ != file_status::Ok) return;
    if (!isOpen()) {
        status_ = notOpenStatus_;
        return;
    }
    if (sequential_) {
        const bool inBlock =
            position_ >= blockFirstRecord_ && position_ < blockFirstRecord_ + blockRecords_;
        if (!inBlock) {
            block_.resize(static_cast<std::size_t>(kBlockRecords) * kRecordSize);
            const ssize_t got = readFully(fd_.get(), block_.data(), block_.size(),
                                          static_cast<off_t>(recordOffset(position_)));
            if (got < 0) {
                status_ = statusForErrno(errno);
                blockRecords_ = 0;
                return;
            }
            blockFirstRecord_ = position_;
            blockRecords_ = static_cast<std::int32_t>(got / kRecordSize);
        }
        if (blockRecords_ == 0) {
            endOfFile_ = true;
            return;
        }
        const auto from = static_cast<std::size_t>(position_ - blockFirstRecord_) * kRecordSize;
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(from), kRecordSize,
                    record.begin());
        ++position_;
        return;
    }
    RecordBuffer whole;
    const ssize_t got = readFully(fd_.get(), whole.data(), whole.size(),
                                  static_cast<off_t>(recordOffset(position_)));
    if (got < 0) {
        status_ = statusForErrno(errno);
        return;
    }
    // Nothing, or only part of a record (left by a write that failed), is the end of the file.
    if (got < kRecordSize) {
        endOfFile_ = true;
        return;
    }
    record = whole;
    ++position_;
}

void DataFile::write(const RecordBuffer& record) {
    if (status_ != file_status::Ok) return;
    if (!isOpen()) {
        status_ = notOpenStatus_;
        return;
    }
    blockRecords_ = 0;
    const off_t offset = static_cast<off_t>(recordOffset(position_));
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t put = ::pwrite(fd_.get(), record.data() + done, record.size() - done,
                                     offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const int error = put < 0 ? errno : ENOSPC;
            if (done == 0) {
                status_ = statusForErrno(error);
            } else {
                // Part of the record is stored: no room when the disk or a limit is full.
                status_ = statusForErrno(error) == file_status::NoRoom ? file_status::NoRoom
                                                                       : file_status::IllegalBlock;
            }
            return;
        }
        done += static_cast<std::size_t>(put);
    }
    if (::fdatasync(fd_.get()) != 0) {
        status_ = statusForErrno(errno);
        return;
    }
    ++position_;
}

void DataFile::reset() {
    position_ = 1;
    endOfFile_ = false;
    status_ = file_status::Ok;
    blockRecords_ = 0;
}

void DataFile::setSequentialReading(bool on) {
    sequential_ = on;
    blockRecords_ = 0;
    if (!on) {
        block_.clear();
        block_.shrink_to_fit();
    }
}

std::int64_t DataFile::byteSize() const {
    struct stat openFile {};
    if (!isOpen() || ::fstat(fd_.get(), &openFile) != 0) return -1;
    return static_cast<std::int64_t>(openFile.st_size);
}

bool DataFile::isSameFile(const std::filesystem::path& path) const {
    if (!isOpen()) return false;
    struct stat openFile {};
    struct stat namedFile {};
    if (::fstat(fd_.get(), &openFile) != 0 || ::stat(path.c_str(), &namedFile) != 0) return false;
    return openFile.st_dev == namedFile.st_dev && openFile.st_ino == namedFile.st_ino;
}

// Checked steps ---------------------------------------------------------------------------

void DataFile::fail(std::int16_t status, std::string_view step) {
    status_ = status;
    throw DataFileError{status, std::string(step)};
}

bool DataFile::readRecord(std::int32_t recordNumber, RecordBuffer& record, std::string_view step) {
    status_ = file_status::Ok;
    seek(recordNumber);
    read(record);
    if (status_ != file_status::Ok) fail(status_, step);
    return !endOfFile_;
}

std::optional<RecordBuffer> DataFile::readRecord(std::int32_t recordNumber, std::string_view step) {
    RecordBuffer record;
    if (!readRecord(recordNumber, record, step)) return std::nullopt;
    return record;
}

RecordBuffer DataFile::readStoredRecord(std::int32_t recordNumber, std::string_view step) {
    const std::optional<RecordBuffer> record = readRecord(recordNumber, step);
    if (!record) fail(file_status::IllegalBlock, step);
    return *record;
}

void DataFile::writeRecord(std::int32_t recordNumber, const RecordBuffer& record,
                           std::string_view step) {
    status_ = file_status::Ok;
    seek(recordNumber);
    write(record);
    if (status_ != file_status::Ok) fail(status_, step);
}

ControlRecord DataFile::readControl(std::string_view step) {
    const ControlRecord control{readStoredRecord(1, step)};
    if (!isNextRecord(control.NextRecord())) fail(file_status::IllegalBlock, step);
    return control;
}

void DataFile::writeControl(const ControlRecord& control, std::string_view step) {
    writeRecord(1, control.bytes, step);
}

ControlRecord DataFile::advanceNextRecord(std::string_view step) {
    ControlRecord control = readControl(step);
    control.setNextRecord(static_cast<std::int16_t>(control.NextRecord() + 1));
    writeControl(control, step);
    return control;
}

void DataFile::beginWriteSequence(std::string_view step) {
    lengthAtSequenceStart_ = -1;
    status_ = file_status::Ok;
    if (!isOpen()) fail(notOpenStatus_, step);
    struct stat openFile {};
    if (::fstat(fd_.get(), &openFile) != 0) fail(statusForErrno(errno), step);
    const std::string name = findDataFileName(directory_);
    if (name.empty() || !isSameFile(directory_ / name)) fail(file_status::FileLost, step);
    lengthAtSequenceStart_ = openFile.st_size;
}

void DataFile::takeBackSequence() {
    if (!isOpen() || lengthAtSequenceStart_ < 0) return;
    blockRecords_ = 0;
    struct stat openFile {};
    if (::fstat(fd_.get(), &openFile) == 0 && openFile.st_size > lengthAtSequenceStart_ &&
        ::ftruncate(fd_.get(), lengthAtSequenceStart_) == 0) {
        ::fdatasync(fd_.get());
    }
    lengthAtSequenceStart_ = -1;
}

}  // namespace bsk
