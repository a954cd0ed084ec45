/*
 * Holds the shared work on the data file: opening or creating it, keeping the next free record
 * number in record 1, showing file errors and working out figures. All of it goes through the one
 * record buffer of file_, so reading the control record replaces the player held there. File
 * errors found by GETMAX and BUMPMAX end in SHOWFILEERROR, which throws.
 */
#include "common/bsktcomm.h"

#include <array>

#include "common/bsktcons.h"
#include "common/text_format.h"

namespace bsk {

using namespace std::string_view_literals;

namespace {

// The order is the status numbering, starting at 1: status 10 finds "File not found". An entry put
// in the middle would shift every message after it.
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

// SHOWFILEERROR fills entries of this table by number, so moving or inserting one means changing
// the numbers there too.
ScreenTable fileErrorTable() {
    return ScreenTable{
        {1, 1, 10, 'N', 'C', "date"sv},  {1, 30, 20, 'B', 'C', kHeadingText},
        {1, 70, 10, 'N', 'C', "time"sv}, {2, 35, 10, 'A', 'C', "FILE ERROR"sv},
        {10, 1, 80, 'A', 'C', " "sv},    {12, 1, 3, 'N', 'C', "IN:"sv},
        {12, 5, 8, 'R', 'C', " "sv},     {13, 1, 3, 'N', 'V', " "sv},
    };
}

}  // namespace

std::string_view fileErrorMessage(std::int16_t status) {
    if (status < 1 || status > static_cast<int>(kFileErrorMessages.size())) {
        return "Unknown Error!";
    }
    return kFileErrorMessages[static_cast<std::size_t>(status - 1)];
}

Bsktcomm::Bsktcomm(Screen& screen, const Clock& clock, std::filesystem::path directory)
    : screen_(screen), clock_(clock), file_(std::move(directory)) {}

void Bsktcomm::openOrCreate() {
    file_.setStatus(file_status::Ok);
    file_.open();
    // Only a missing file is created; after any other result, good or bad, nothing is written.
    if (file_.status() != file_status::NotFound) return;

    screen_.CLEARSCREEN();
    screen_.SHOWFIELD(12, 29, 22, 'R', 'C', "Creating BSKTBALL.DAT");
    screen_.REFRESHSCREEN();

    file_.setStatus(file_status::Ok);
    file_.create();
    // Clears what the buffer held, so that the control record has zeros outside the two fields set
    // below.
    buffer().fill(0);
    PlayerRecord control = record();
    control.setText(TextField::LastName, "CONTROL RECORD");
    // The next free record is the first player record, which is how a file without players looks.
    control.setNumber(kNextRecordField, kFirstPlayerRecord);
    // Failures here are not tested: a handle left not open fails the first GETMAX.
    file_.setStatus(file_status::Ok);
    file_.seek(1);
    file_.setStatus(file_status::Ok);
    file_.write();
}

void Bsktcomm::readControlRecord() {
    file_.seek(1);
    file_.read();
    // A file without a whole control record, or one whose NextRecord lies below the first
    // player record, is damaged: using it would write players over the control record.
    if (file_.status() == file_status::Ok &&
        (file_.endOfFile() || record().number(kNextRecordField) < kFirstPlayerRecord)) {
        // The damage is reported as a file status, so callers handle it just like a failed read.
        file_.setStatus(file_status::IllegalBlock);
    }
}

std::int16_t Bsktcomm::GETMAX() {
    file_.setStatus(file_status::Ok);
    readControlRecord();
    const std::int16_t next = record().number(kNextRecordField);
    // SHOWFILEERROR does not return, so a number from a failed read never reaches the caller.
    if (file_.status() != file_status::Ok) SHOWFILEERROR(file_.status(), "GETMAX");
    return next;
}

void Bsktcomm::BUMPMAX() {
    file_.setStatus(file_status::Ok);
    // Read again so that 1 is added to the stored number, not to whatever record the buffer held:
    // 41 on file becomes 42.
    readControlRecord();
    PlayerRecord control = record();
    control.setNumber(kNextRecordField,
                      static_cast<std::int16_t>(control.number(kNextRecordField) + 1));
    // Back to record 1 after the read, so that the write replaces the control record.
    file_.seek(1);
    file_.write();
    if (file_.status() != file_status::Ok) SHOWFILEERROR(file_.status(), "BUMPMAX");
}

// Shows the error screen, then throws a FileErrorExit with the status, the step and a copy of the
// screen's rows. The copy is taken after the last drawing, so it holds the message.
void Bsktcomm::SHOWFILEERROR(std::int16_t status, std::string_view step) {
    ScreenTable table = fileErrorTable();
    screen_.CLEARSCREEN();
    table.setText(7, step);
    table.setText(5, fileErrorMessage(status));
    setDateAndTime(table, clock_);
    screen_.showEntries(table);
    screen_.REFRESHSCREEN();
    screen_.SETCURSOR(13, 1);

    FileErrorExit exit{status, std::string(step), {}};
    for (int row = 1; row <= kScreenRows; ++row)
        exit.screenText.push_back(screen_.shadowRowText(row));
    throw exit;
}

// Divides by the games of the record now in the buffer, so the player's record must be read first.
// 45 in 4 games gives 11.25; no games gives 0.
float Bsktcomm::AVERAGE(std::int32_t count) const {
    const std::int16_t games = recordNumber(file_.buffer(), NumberField::Games);
    if (games <= 0) return 0.0f;
    return static_cast<float>(count) / static_cast<float>(games);
}

// Gives a fraction, not a figure out of 100: 8 attempts with 6 made is 0.75. The attempts come
// first.
float Bsktcomm::PERCENT(std::int32_t attempts, std::int32_t made) {
    if (attempts <= 0) return 0.0f;
    return static_cast<float>(made) / static_cast<float>(attempts);
}

// Three-pointers are counted apart from FGMade, since one held in both would add 5. With 3 field
// goals, 2 threes and 4 free throws the sum is 6 + 6 + 4 = 16. The 32-bit result has room for
// totals beyond the 16-bit fields.
std::int32_t Bsktcomm::TOTALPOINTS() const {
    const RecordBuffer& buffer = file_.buffer();
    return 2 * std::int32_t{recordNumber(buffer, NumberField::FGMade)} +
           3 * std::int32_t{recordNumber(buffer, NumberField::ThreeMade)} +
           std::int32_t{recordNumber(buffer, NumberField::FTMade)};
}

}  // namespace bsk
