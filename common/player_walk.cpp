#include "common/player_walk.h"

#include "common/team_selection.h"

namespace bsk {

namespace {

// Reads the data file in large blocks while a walk goes through it, and turns that off again
// on every way out.
class SequentialReading {
  public:
    explicit SequentialReading(DataFile& file) : file_(file) { file_.setSequentialReading(true); }
    ~SequentialReading() { file_.setSequentialReading(false); }
    SequentialReading(const SequentialReading&) = delete;
    SequentialReading& operator=(const SequentialReading&) = delete;

  private:
    DataFile& file_;
};

}  // namespace

void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, const RecordBuffer&)>& visit) {
    const SequentialReading sequential(file);
    const RecordBuffer& record = file.buffer();
    for (std::int16_t RecordNumber = kFirstPlayerRecord;; ++RecordNumber) {
        if (!file.readRecord(RecordNumber, step)) break;
        if (teamSelected(teamSelection, recordText(record, TextField::Team))) {
            visit(RecordNumber, record);
        }
        // RecordNumber is 16-bit: past record 32767 it would wrap to a negative number and
        // the walk would never end on a file that holds more records.
        if (RecordNumber == kLastPossibleRecord) break;
    }
}

}  // namespace bsk
