#pragma once
// Module bsktcomm: the data-file service of the full-screen program. The data file with its
// control record and its checked steps, the derived statistics of the player in the record
// buffer, and the FILE ERROR screen that ends the program when a step fails.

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

    std::int16_t GETMAX();
    void BUMPMAX();
    [[noreturn]] void SHOWFILEERROR(std::int16_t status, std::string_view step);

    // The data file's checked steps; a failure ends on the FILE ERROR screen.
    void readStoredRecord(std::int32_t recordNumber, std::string_view step);
    void writeRecord(std::int32_t recordNumber, std::string_view step);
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

    // Derived statistics of the player in the record buffer; sums are wider than 16 bits.
    float AVERAGE(std::int32_t count);
    static float PERCENT(std::int32_t attempts, std::int32_t made);
    std::int32_t TOTALPOINTS();

    // The data file itself (the reports walk it; the main menu closes it at the end), and the
    // player in its record buffer.
    DataFile& file() { return file_; }
    PlayerRecord record() { return PlayerRecord(file_.buffer()); }

  private:
    // Keeps the backup once a run. A failure ends on the FILE ERROR screen with step, before
    // anything is written.
    void keepBackup(std::string_view step);
    Screen& screen_;
    const Clock& clock_;
    DataFile file_;
    std::optional<GameLog> log_;  // once the data file is open
    bool backupKept_ = false;
};

}  // namespace bsk
