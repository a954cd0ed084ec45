#pragma once
// Module bsktcomm: the data file with its control record, the derived statistics of the
// player in the record buffer, and the FILE ERROR screen.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/data_file.h"
#include "screen/screen.h"

namespace bsk {

// Thrown by SHOWFILEERROR once the FILE ERROR screen is drawn; main catches it, restores the
// terminal, prints the screen's text and exits with status 1.
struct FileErrorExit {
    std::int16_t status;
    std::string step;
    std::vector<std::string> screenText;  // rows 1-25 of the FILE ERROR screen
};

// The message of the FILE ERROR screen for a status.
std::string_view fileErrorMessage(std::int16_t status);

class Bsktcomm {
  public:
    Bsktcomm(Screen& screen, const Clock& clock, std::filesystem::path directory = ".");

    // Opens BSKTBALL.DAT, or creates it with its ControlRecord (showing
    // "Creating BSKTBALL.DAT") when it is missing.
    void openOrCreate();

    std::int16_t GETMAX();
    void BUMPMAX();
    [[noreturn]] void SHOWFILEERROR(std::int16_t status, std::string_view step);

    // Derived statistics of the player in the record buffer; sums are wider than 16 bits.
    float AVERAGE(std::int32_t count) const;
    static float PERCENT(std::int32_t attempts, std::int32_t made);
    std::int32_t TOTALPOINTS() const;

    DataFile& file() { return file_; }
    RecordBuffer& buffer() { return file_.buffer(); }
    PlayerRecord record() { return PlayerRecord(file_.buffer()); }
    Screen& screen() { return screen_; }
    const Clock& clock() const { return clock_; }

  private:
    // Record 1 into the buffer; a missing or damaged control record sets status 17.
    void readControlRecord();

    Screen& screen_;
    const Clock& clock_;
    DataFile file_;
};

}  // namespace bsk
