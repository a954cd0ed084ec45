#pragma once
// The data file BSKTBALL.DAT: one handle and its error status; records are read and written as
// values, by record number. Operations follow the DOS record-file rules: a failing operation leaves
// a nonzero status, and while the status is nonzero every positioning, read or write does nothing.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_fd.h"
#include "core/data/control_record.h"
#include "core/data/player_record.h"

namespace bsk {

// Status numbers (the FILE ERROR screen's message table).
namespace file_status {
inline constexpr std::int16_t Ok = 0;
inline constexpr std::int16_t IllegalRequest = 3;
inline constexpr std::int16_t FileLost = 6;
inline constexpr std::int16_t BadFileName = 7;
inline constexpr std::int16_t NoRoom = 8;
inline constexpr std::int16_t NotFound = 10;
inline constexpr std::int16_t AlreadyOpen = 12;
inline constexpr std::int16_t NotOpen = 13;
inline constexpr std::int16_t WriteProtected = 16;
inline constexpr std::int16_t IllegalBlock = 17;
}  // namespace file_status

// The message for a status number ("Unknown Error!" for a number outside the table).
std::string_view fileErrorMessage(std::int16_t status);

// A data-file step that failed: its status number and the name of the step. The full-screen
// program shows it on the FILE ERROR screen; a command-line job prints it and exits.
struct DataFileError {
    std::int16_t status;
    std::string step;
};

inline constexpr const char* kDataFileName = "BSKTBALL.DAT";

class DataFile {
  public:
    // Prepares the handle for 176-byte records; nothing is opened yet. The file is looked
    // for in directory.
    explicit DataFile(std::filesystem::path directory = ".");
    // The same for the data file of another name in directory (a season kept as NAME.DAT, a
    // league's file given by its path): that name exactly, not BSKTBALL.DAT in any case.
    DataFile(std::filesystem::path directory, std::string fileName);
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // How the file is opened: for reading and writing under an exclusive lock (the
    // full-screen program, a job that writes), or for reading only under a shared lock (jobs
    // that only read: several may read at once, none while a copy holds the exclusive lock).
    enum class Access { ReadWrite, ReadShared };

    // Opens the file whose name is BSKTBALL.DAT in any case, locked against other running
    // copies. The status is 10 when there is no such file, or, opened for writing, when the
    // file is empty (it is then set up by create() like a missing one); other failures leave the
    // handle not open (later positioning gives their status, 13 by default, 12 for a file locked by
    // another copy). A directory of the name is not opened, for reading either (status 13).
    void open(Access access = Access::ReadWrite);
    // Creates BSKTBALL.DAT holding control as its record 1, and opens it. The file appears
    // whole or not at all: the record is written to a temporary file in the same directory,
    // synced and then linked into place (or renamed over the empty file that open() found).
    void create(const ControlRecord& control);
    bool isOpen() const { return fd_.valid(); }
    // The path of the open file (empty when not open).
    const std::filesystem::path& path() const { return path_; }
    // The descriptor of the open file, or of the empty file that open() found and holds; -1 when
    // there is neither. What replaces the file takes its owner, mode, ACL and attributes from it.
    int descriptor() const { return fd_.valid() ? fd_.get() : emptyFile_.get(); }
    // The name of the empty data file that open() found and holds locked (status 10), or
    // empty: a creation puts the new file in its place.
    const std::string& emptyFileName() const { return emptyFileName_; }
    // The directory the file is looked for in.
    const std::filesystem::path& directory() const { return directory_; }
    // The name the file is looked for by (BSKTBALL.DAT, in any case, unless another was given).
    std::string lookedForName() const { return fileName_ ? *fileName_ : kDataFileName; }
    // After an open that failed: the name found for the file (empty when none was, or the
    // directory could not be listed) and the system's error number (0 when the failure has
    // none). Messages that name the reason in words are made from these.
    const std::string& foundName() const { return foundName_; }
    int openError() const { return openError_; }

    std::int16_t status() const { return status_; }
    void setStatus(std::int16_t status) { status_ = status; }

    // Record numbers count from 1. Positioning clears the end-of-file condition.
    void seek(std::int32_t recordNumber);
    // Reads the record at the position into record and moves on. Past the last whole record
    // nothing is transferred (record keeps what it held) and the end-of-file condition is set.
    void read(RecordBuffer& record);
    // Writes the whole record at the position, checked for a short count and put on the disk
    // (fdatasync) before it returns.
    void write(const RecordBuffer& record);
    bool endOfFile() const { return endOfFile_; }
    // Back to the first record with the end-of-file condition cleared.
    void reset();
    void close();

    // Checked steps: each clears the status, does the whole operation and throws
    // DataFileError{status, step} when it fails, so that no caller tests the status by hand.
    //
    // Record recordNumber; nothing at the end of the file.
    std::optional<RecordBuffer> readRecord(std::int32_t recordNumber, std::string_view step);
    // The same into record, for a walk that reads every record of the file into one; false at
    // the end of the file (record then keeps what it held).
    bool readRecord(std::int32_t recordNumber, RecordBuffer& record, std::string_view step);
    // The same for a record that must be on file: the end of the file fails with status 17.
    RecordBuffer readStoredRecord(std::int32_t recordNumber, std::string_view step);
    // Writes record as record recordNumber.
    void writeRecord(std::int32_t recordNumber, const RecordBuffer& record, std::string_view step);
    // The control record (record 1), as GETMAX reads it. A file without a whole control
    // record, or whose NextRecord is not one (isNextRecord), is damaged (status 17): using it
    // would write players over the control record.
    ControlRecord readControl(std::string_view step);
    // Writes control as record 1.
    void writeControl(const ControlRecord& control, std::string_view step);
    // NextRecord of the control record read by readControl.
    std::int16_t readNextRecord(std::string_view step) { return readControl(step).NextRecord(); }
    // Adds 1 to NextRecord of the control record and writes it back (BUMPMAX); the record
    // written.
    ControlRecord advanceNextRecord(std::string_view step);
    // Sets status and throws DataFileError{status, step}.
    [[noreturn]] void fail(std::int16_t status, std::string_view step);

    // While on, reads are served from blocks of many records read at once (the reports read
    // the file from start to end this way); writes and reset drop the block.
    void setSequentialReading(bool on);

    // The size of the open file in bytes, or -1 when it is not open or cannot be read.
    std::int64_t byteSize() const;

    // True when path names the open data file itself (same file, by any name).
    bool isSameFile(const std::filesystem::path& path) const;

    // Checked step before each write sequence: when the open file is no longer the one found
    // by name (another program replaced, renamed or deleted it) nothing is written and it fails
    // with status 6. Remembers the file's length for takeBackSequence().
    void beginWriteSequence(std::string_view step);
    // Cuts the file back to its length at beginWriteSequence(), dropping a record that the
    // sequence added; keeps the status.
    void takeBackSequence();

  private:
    std::filesystem::path directory_;
    std::optional<std::string> fileName_;  // empty: BSKTBALL.DAT in any case
    std::filesystem::path path_;
    UniqueFd fd_;
    std::int16_t status_ = 0;
    std::int16_t notOpenStatus_ = 0;  // status a positioning gives while not open
    std::int32_t position_ = 1;
    bool endOfFile_ = false;
    bool sequential_ = false;
    std::vector<std::uint8_t> block_;
    std::int32_t blockFirstRecord_ = 0;
    std::int32_t blockRecords_ = 0;
    off_t lengthAtSequenceStart_ = -1;
    UniqueFd emptyFile_;  // the empty file open() found, locked until create() ends
    std::string emptyFileName_;
    std::string foundName_;
    int openError_ = 0;
};

// Reads file in large blocks while it lives (a pass from start to end), and turns that off
// again on every way out.
class SequentialReading {
  public:
    explicit SequentialReading(DataFile& file) : file_(file) { file_.setSequentialReading(true); }
    ~SequentialReading() { file_.setSequentialReading(false); }
    SequentialReading(const SequentialReading&) = delete;
    SequentialReading& operator=(const SequentialReading&) = delete;

  private:
    DataFile& file_;
};

// The status number for an operating-system error number.
std::int16_t statusForErrno(int error);

}  // namespace bsk
