#pragma once
// The end of a season: the data file and its game log kept under a name (NAME.DAT, NAME.DB),
// and a new data file in their place with the same players under the same IDs, names, teams
// and comments, every count 0, and no log yet. All or nothing, under the data file's exclusive
// lock, in steps that a kill at any moment leaves either the old season in place or the new
// one with NAME whole:
//   1. the backup pair is taken;
//   2. the new data file is written beside the data file and synced;
//   3. a note of the close (STEM.CLOSE) is written beside it: where NAME is, and the file the
//      data file is now, so that a stop is recognised;
//   4. NAME.DAT and NAME.DB are made as hard links of the data file and the log (copies where
//      links cannot be made), synced;
//   5. the log is moved aside (STEM.DB.CLOSE);
//   6. the new data file is renamed into place: the close is made;
//   7. the log moved aside and the note are removed.
// completeStoppedClose() finishes or takes back a close stopped between them.

#include <filesystem>
#include <functional>
#include <string>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"

namespace bsk {

// The files a season is kept under: NAME.DAT and NAME.DB.
struct KeptSeason {
    std::filesystem::path dataFile;
    std::filesystem::path log;
};
KeptSeason keptSeasonOf(const std::filesystem::path& name);

// The note of a close, and the log moved aside, for the data file at dataFile.
std::filesystem::path closeNotePathFor(const std::filesystem::path& dataFile);
std::filesystem::path logAsidePathFor(const std::filesystem::path& dataFile);

// The new season's data file for the bytes of the old one: the control record as it is, every
// whole player record with its texts and every count 0 (a part of a record at the end is
// left out).
std::string newSeasonContent(std::string_view oldContent);

// Throws GameLogError when the close into name is refused: NAME.DAT or NAME.DB exists, NAME's
// directory does not, a game is live, or the log cannot be checkpointed whole (another program
// holds it).
void refuseSeasonClose(GameLog& log, const std::filesystem::path& name);

// The step of a close just done, for a fault seam called after each one.
enum class CloseStep {
    BackedUp = 1,
    NewFileWritten,
    NoteWritten,
    SeasonKept,
    LogMovedAside,
    Renamed,
    Finished
};
using CloseSeam = std::function<void(CloseStep)>;

// Closes the season of dataFile (open under the exclusive lock, its pending changes completed)
// into name; log is then the new season's (none yet). Refused, nothing changed, as
// refuseSeasonClose() refuses. Throws GameLogError naming the file and the reason; a step that
// fails takes back what was done.
// seam (when set) is called after each step, so that a test can stop the close there.
void closeSeason(DataFile& dataFile, GameLog& log, const std::filesystem::path& name,
                 const CloseSeam& seam = {});

// At an exclusive open of the data file, before its log is opened: a close that was stopped
// is finished (the data file is the new one: what was moved aside and the note are removed)
// or taken back (the log is moved back, NAME.DAT and NAME.DB that it made are removed).
// Returns true when it put the log back in place. Throws GameLogError.
bool completeStoppedClose(const DataFile& dataFile);

}  // namespace bsk
