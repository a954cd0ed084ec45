#include "fullscreen/service/bsktcomm.h"

#include "base/whole_file.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_change.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

using namespace std::string_view_literals;

namespace {

// Entries of the FILE ERROR screen that hold the failure.
namespace file_error_entry {
constexpr int Message = 5;
constexpr int Step = 7;
}  // namespace file_error_entry

ScreenTable fileErrorTable() {
    return ScreenTable{
        {1, 1, 10, 'N', 'C', "date"sv},  {1, 30, 20, 'B', 'C', kHeadingText},
        {1, 70, 10, 'N', 'C', "time"sv}, {2, 35, 10, 'A', 'C', "FILE ERROR"sv},
        {10, 1, 80, 'A', 'C', " "sv},    {12, 1, 3, 'N', 'C', "IN:"sv},
        {12, 5, 8, 'R', 'C', " "sv},     {13, 1, 3, 'N', 'V', " "sv},
    };
}

}  // namespace

Bsktcomm::Bsktcomm(Screen& screen, const Clock& clock, std::filesystem::path directory)
    : screen_(screen), clock_(clock), file_(std::move(directory)) {}

void Bsktcomm::openOrCreate() {
    file_.setStatus(file_status::Ok);
    file_.open();
    // Held for this run alone: what a creation or an import killed before its rename left
    // beside the data file can go, and a change of the totals and the log that was stopped is
    // completed or undone.
    if (file_.status() == file_status::Ok) {
        log_.emplace(GameLog::pathFor(file_.path()), GameLog::Access::ReadWrite);
        completePendingChanges(file_, *log_);
    }
    if (file_.status() != file_status::NotFound) return;

    screen_.CLEARSCREEN();
    screen_.SHOWFIELD(12, 29, 22, 'R', 'C', "Creating BSKTBALL.DAT");
    screen_.REFRESHSCREEN();

    const ControlRecord control = newControlRecord();
    buffer_ = control.bytes;
    // Failures here are not tested: a handle left not open fails the first GETMAX.
    file_.setStatus(file_status::Ok);
    file_.create(control);
    if (file_.isOpen()) log_.emplace(GameLog::pathFor(file_.path()), GameLog::Access::ReadWrite);
}

ControlRecord Bsktcomm::GETMAX() {
    const ControlRecord control = checked([this] { return file_.readControl("GETMAX"); });
    buffer_ = control.bytes;
    return control;
}

void Bsktcomm::BUMPMAX() {
    checked([this] {
        try {
            buffer_ = file_.advanceNextRecord("BUMPMAX").bytes;
        } catch (const DataFileError&) {
            // The player record that this count was to take in goes too.
            file_.takeBackSequence();
            throw;
        }
    });
}

void Bsktcomm::beginWriteSequence(std::string_view step) {
    checked([&] { file_.beginWriteSequence(step); });
    keepBackup(step);
}

RecordBuffer Bsktcomm::readStoredRecord(std::int32_t recordNumber, std::string_view step) {
    buffer_ = checked([&] { return file_.readStoredRecord(recordNumber, step); });
    return buffer_;
}

void Bsktcomm::writeRecord(std::int32_t recordNumber, const RecordBuffer& record,
                           std::string_view step) {
    buffer_ = record;
    checked([&] { file_.writeRecord(recordNumber, record, step); });
}

void Bsktcomm::keepBackup(std::string_view step) {
    if (backupKept_) return;
    try {
        if (!log_) log_.emplace(GameLog::pathFor(file_.path()), GameLog::Access::ReadWrite);
        backUpPair(file_, *log_);
    } catch (const GameLogError& error) {
        SHOWFILEERROR(error.systemError() != 0 ? statusForErrno(error.systemError())
                                               : file_status::IllegalRequest,
                      step);
    }
    backupKept_ = true;
}

void Bsktcomm::SHOWFILEERROR(std::int16_t status, std::string_view step) {
    ScreenTable table = fileErrorTable();
    screen_.CLEARSCREEN();
    table.setText(file_error_entry::Step, step);
    table.setText(file_error_entry::Message, fileErrorMessage(status));
    setDateAndTime(table, clock_);
    screen_.showEntries(table);
    screen_.REFRESHSCREEN();
    screen_.SETCURSOR(13, 1);

    FileErrorExit exit{status, std::string(step), {}};
    for (int row = 1; row <= kScreenRows; ++row)
        exit.screenText.push_back(screen_.shadowRowText(row));
    throw exit;
}

}  // namespace bsk
