#pragma once
// Module bsktcomm: the data-file service of the full-screen program. The data file with its
// control record and its checked steps, the one record buffer that every record read or
// written passes through, and the FILE ERROR screen that ends the program when a step fails.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "fullscreen/screen/screen.h"

namespace bsk {

// Thrown by SHOWFILEERROR once the FILE ERROR screen is drawn; main catches it, restores the
// terminal, prints the screen's text and exits with status 1.
struct FileErrorExit {
    std::int16_t status;
    std::string step;
    std::vector<std::string> screenText;  // rows 1-25 of the FILE ERROR screen
};

class Bsktcomm {
  public:
    Bsktcomm(Screen& screen, const Clock& clock, std::filesystem::path directory = ".");

    // Opens BSKTBALL.DAT, or creates it with its ControlRecord (showing
    // "Creating BSKTBALL.DAT") when it is missing; then, before anything else, completes or
    // undoes a change of the totals and the game log that was stopped (a missing log is not
    // made). A game log that cannot be used throws GameLogError (main prints it).
    void openOrCreate();

    // The control record; it is left in the record buffer.
    ControlRecord GETMAX();
    // Adds 1 to NextRecord; the control record written is left in the record buffer.
    void BUMPMAX();
    [[noreturn]] void SHOWFILEERROR(std::int16_t status, std::string_view step);

    // The data file's checked steps; a failure ends on the FILE ERROR screen. The record read
    // or written is left in the record buffer.
    RecordBuffer readStoredRecord(std::int32_t recordNumber, std::string_view step);
    void writeRecord(std::int32_t recordNumber, const RecordBuffer& record, std::string_view step);
    // Before a write sequence: the open file must still be the data file found by name, and
    // before the run's first one the file and its game log as they are are kept as the backup
    // pair BSKTBALL.BAK and BSKTBALL.DB.BAK.
    void beginWriteSequence(std::string_view step);
    // Runs a step of the data file (or a whole report over it); a DataFileError it throws
    // ends on the FILE ERROR screen.
    template <typename Step>
    decltype(auto) checked(Step&& step) {
        try {
            return step();
        } catch (const DataFileError& failure) {
            SHOWFILEERROR(failure.status, failure.step);
        }
    }

    // The data file itself (the reports walk it; the main menu closes it at the end).
    DataFile& file() { return file_; }
    // The record buffer: the last record a step above read or wrote. A record built from the
    // screen starts from it, so the bytes that no field covers keep what it held.
    const RecordBuffer& buffer() const { return buffer_; }

  private:
    // Keeps the backup once a run. A failure ends on the FILE ERROR screen with step, before
    // anything is written.
    void keepBackup(std::string_view step);
    Screen& screen_;
    const Clock& clock_;
    DataFile file_;
    std::optional<GameLog> log_;  // once the data file is open
    RecordBuffer buffer_{};
    bool backupKept_ = false;
};

}  // namespace bsk
