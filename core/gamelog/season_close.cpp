/*
 * Swaps a season's data file for one with zeroed counts while the old file and its log stay
 * reachable under another name. closeSeason does the work in a fixed order and writes a note
 * before it makes the first kept file; the rename of the staged file is the point where the close
 * counts as made. A failure before that point goes through takeBack, and the work after it is in
 * finish. completeStoppedClose picks one of the same two by comparing the open data file with the
 * device and inode in the note, so the note has to be the last thing removed on either path.
 */
#include "core/gamelog/season_close.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "base/digest.h"
#include "base/whole_file.h"
#include "core/data/control_record.h"
#include "core/data/file_problem.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_change.h"

namespace bsk {

namespace {

// Where the counts start within a record; newSeasonContent zeroes from here to the record's end.
constexpr std::size_t kCountsOffset = static_cast<std::size_t>(NumberField::Games);
constexpr const char* kNothingClosed = "; nothing closed";

[[noreturn]] void failOn(const std::filesystem::path& path, int error) {
    throw GameLogError(path.string() + ": " + fileProblem(error));
}

// Takes the error number a file function returned, 0 meaning success, and turns any other into a
// GameLogError naming path.
void check(const std::filesystem::path& path, int error) {
    if (error != 0) failOn(path, error);
}

// What the note of a close holds: the file the data file was (by device and inode: after the
// rename it is another), the digests of the data file and the log kept, and where NAME is.
struct CloseNote {
    dev_t device = 0;
    ino_t inode = 0;
    std::string dataDigest;
    std::string logDigest;  // empty: there was no log
    std::filesystem::path kept;
};

// The path is written last because it may hold spaces: parseNote takes everything after "kept " as
// the path. A missing log is written as "none", so that the field is not blank.
std::string noteText(const CloseNote& note) {
    std::ostringstream text;
    text << "file " << note.device << ' ' << note.inode << '\n'
         << "data " << note.dataDigest << '\n'
         << "log " << (note.logDigest.empty() ? "none" : note.logDigest) << '\n'
         << "kept " << note.kept.string() << '\n';
    return text.str();
}

// Accepts just the order noteText writes, and gives nothing on the first word out of place. The
// path is read raw to the end and must close with a newline, so a note cut short is turned down;
// "kept /a/My Season" with its newline gives "/a/My Season".
std::optional<CloseNote> parseNote(const std::string& text) {
    std::istringstream in(text);
    CloseNote note;
    std::string word;
    std::string logDigest;
    if (!(in >> word) || word != "file" || !(in >> note.device >> note.inode)) return {};
    if (!(in >> word) || word != "data" || !(in >> note.dataDigest)) return {};
    if (!(in >> word) || word != "log" || !(in >> logDigest)) return {};
    if (!(in >> word) || word != "kept" || in.get() != ' ') return {};
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept.empty() || kept.back() != '\n') return {};
    kept.pop_back();
    if (kept.empty()) return {};
    note.logDigest = logDigest == "none" ? std::string() : logDigest;
    note.kept = kept;
    return note;
}

// lstat does not follow links, so a symbolic link that points nowhere still counts as an entry.
bool hasEntry(const std::filesystem::path& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0;
}

// Device and inode are compared together, since an inode number is unique only within one file
// system. A path that cannot be examined gives false.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool holdsDigest(const std::filesystem::path& path, std::string_view digest) {
    std::string content;
    return readWholeFile(path, content) == 0 && digestOf(content) == digest;
}

// Removes the log at path with its -wal and -shm files.
void removeLog(const std::filesystem::path& path) {
    // The database itself goes last, so a stop part-way does not leave a -wal file without its
    // database.
    for (const char* end : {"-wal", "-shm", ""}) {
        const std::filesystem::path file = path.string() + end;
        check(file, removeFileDurably(file));
    }
}

// target made as a hard link of source, or (where the file system makes none) a new file
// holding content with source's permission bits, synced.
void linkOrCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                std::string_view content) {
    if (::link(source.c_str(), target.c_str()) == 0) return;
    const int error = errno;
    // These errors mean that no link can be made here (another file system, no support for links,
    // too many links), and a copy can stand in. Others, such as a target that already exists, end
    // the close.
    if (error != EXDEV && error != EPERM && error != EOPNOTSUPP && error != EMLINK) {
        failOn(target, error);
    }
    struct stat status {};
    if (::stat(source.c_str(), &status) != 0) failOn(source, errno);
    check(target, writeNewWholeFile(target, content, status.st_mode & 07777));
}

CloseNote readNote(const std::filesystem::path& path) {
    std::string text;
    check(path, readWholeFile(path, text));
    std::optional<CloseNote> note = parseNote(text);
    if (!note) {
        throw GameLogError(path.string() +
                           ": not the note of a season close (changed by another program)");
    }
    return *note;
}

// The old season back in place: the log moved back, the files of NAME that the close made
// removed. Returns true when it moved the log back.
bool takeBack(const DataFile& dataFile, const CloseNote& note) {
    // Works from what is on disk, not from how far the close got, so it serves both a step that
    // failed and a close found stopped later, and can be run again after a stop of its own.
    const std::filesystem::path logPath = GameLog::pathFor(dataFile.path());
    const std::filesystem::path aside = logAsidePathFor(dataFile.path());
    bool movedBack = false;
    // The log moves back only when none is at its usual path, so the rename replaces nothing.
    if (hasEntry(aside) && !hasEntry(logPath)) {
        if (::rename(aside.c_str(), logPath.c_str()) != 0) failOn(logPath, errno);
        check(logPath, syncDirectoryOf(logPath));
        movedBack = true;
    }
    const KeptSeason kept = keptSeasonOf(note.kept);
    removeLeftovers(kept.dataFile);
    removeLeftovers(kept.log);
    // A kept file goes only when it is the data file under a second name or holds the bytes the
    // note recorded. A different file found under that name stays.
    if (sameFile(kept.dataFile, dataFile.path()) || holdsDigest(kept.dataFile, note.dataDigest)) {
        check(kept.dataFile, removeFileDurably(kept.dataFile));
    }
    // Once the log is moved back, its usual path is what the kept link is compared with; the path
    // aside is used only if a file is still there.
    const std::filesystem::path keptLogTwin = hasEntry(aside) ? aside : logPath;
    // An empty digest means the close had no log to keep, so whatever is at kept.log is not its
    // work.
    if (!note.logDigest.empty() &&
        (sameFile(kept.log, keptLogTwin) || holdsDigest(kept.log, note.logDigest))) {
        check(kept.log, removeFileDurably(kept.log));
    }
    return movedBack;
}

// After the rename: what was moved aside and the note go.
void finish(const DataFile& dataFile, const CloseNote& note) {
    // The kept season itself stays. The callers remove the note after this returns, so a stop in
    // here leads to the same cleanup at the next open.
    removeLog(logAsidePathFor(dataFile.path()));
    const KeptSeason kept = keptSeasonOf(note.kept);
    removeLeftovers(kept.dataFile);
    removeLeftovers(kept.log);
}

// The new data file staged, opened and locked, so that no other copy takes it between its
// rename and the end of the close.
UniqueFd lockStaged(const StagedFile& staged) {
    UniqueFd fd(::open(staged.temporaryPath().c_str(), O_RDONLY | O_CLOEXEC));
    // A flock lock belongs to the open file and not to its name, so it stays with the file through
    // the rename.
    if (fd.valid()) (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
    return fd;
}

}  // namespace

// The endings are appended, not exchanged, so a dot in the name survives: "2.half" gives
// "2.half.DAT".
KeptSeason keptSeasonOf(const std::filesystem::path& name) {
    return {name.string() + ".DAT", name.string() + ".DB"};
}

// Exchanges the extension: "LEAGUE.DAT" gives "LEAGUE.CLOSE".
std::filesystem::path closeNotePathFor(const std::filesystem::path& dataFile) {
    std::filesystem::path note = dataFile;
    note.replace_extension(".CLOSE");
    return note;
}

std::filesystem::path logAsidePathFor(const std::filesystem::path& dataFile) {
    return GameLog::pathFor(dataFile).string() + ".CLOSE";
}

std::string newSeasonContent(std::string_view oldContent) {
    // Whole-number division drops a part record: three and a half records count as 3. The loop
    // below starts at 1 to leave the control record alone, and content shorter than one record
    // comes out empty.
    const std::size_t records = oldContent.size() / kRecordSize;
    std::string content(oldContent.substr(0, records * kRecordSize));
    for (std::size_t record = 1; record < records; ++record) {
        const std::size_t start = record * kRecordSize + kCountsOffset;
        std::fill(content.begin() + static_cast<std::ptrdiff_t>(start),
                  content.begin() + static_cast<std::ptrdiff_t>(record * kRecordSize + kRecordSize),
                  '\0');
    }
    return content;
}

void refuseSeasonClose(GameLog& log, const std::filesystem::path& name) {
    const KeptSeason kept = keptSeasonOf(name);
    // A bare name has an empty parent path, which is_directory would not accept, so it is taken as
    // the current directory.
    const std::filesystem::path keptDirectory =
        name.has_parent_path() ? name.parent_path() : std::filesystem::path(".");
    std::error_code directoryError;
    if (!std::filesystem::is_directory(keptDirectory, directoryError)) {
        throw GameLogError(keptDirectory.string() + ": no such directory" + kNothingClosed);
    }
    for (const std::filesystem::path& path : {kept.dataFile, kept.log}) {
        if (hasEntry(path)) throw GameLogError(path.string() + ": already exists" + kNothingClosed);
    }
    if (const std::optional<Game> live = log.liveGame()) {
        throw GameLogError("a game is live: " + live->date +
                           (live->opponent.empty() ? "" : " vs " + live->opponent) +
                           kNothingClosed);
    }
    // The checkpoint brings what is in the -wal file into the database file. closeSeason keeps the
    // database file alone and deletes the -wal, so without this the kept log could lack its latest
    // changes.
    if (log.exists() && !log.checkpoint()) {
        throw GameLogError(log.path().filename().string() + ": locked by another program" +
                           kNothingClosed);
    }
}

void closeSeason(DataFile& dataFile, GameLog& log, const std::filesystem::path& name,
                 const CloseSeam& seam) {
    const auto reached = [&seam](CloseStep step) {
        if (seam) seam(step);
    };
    // Ahead of the backup, so a refused close does not get as far as taking a new backup pair.
    refuseSeasonClose(log, name);
    const KeptSeason kept = keptSeasonOf(name);
    const std::filesystem::path logPath = log.path();
    backUpPair(dataFile, log);
    reached(CloseStep::BackedUp);

    const std::filesystem::path dataPath = replacedPathOf(dataFile);
    std::string content;
    check(dataFile.path(), readWholeFile(dataFile.descriptor(), content));
    // Exactly kLastPossibleRecord records still pass. The test stands before the staging, so a
    // refusal here has no new file to clear up.
    if (content.size() > static_cast<std::size_t>(kLastPossibleRecord) * kRecordSize) {
        throw GameLogError(dataFile.path().filename().string() +
                           ": holds records past record 32767 (bsktball check lists what is "
                           "wrong)" +
                           kNothingClosed);
    }
    StagedFile staged;
    check(dataFile.path(),
          staged.stage(dataPath, newSeasonContent(content), dataFile.descriptor()));
    // Held to the end of the function, past the rename and the reopening of the log.
    const UniqueFd newFileLock = lockStaged(staged);
    reached(CloseStep::NewFileWritten);

    CloseNote note;
    struct stat opened {};
    // Taken from the open descriptor: this is the old file's identity, which the path will no
    // longer lead to after the rename.
    if (::fstat(dataFile.descriptor(), &opened) != 0) failOn(dataFile.path(), errno);
    note.device = opened.st_dev;
    note.inode = opened.st_ino;
    note.dataDigest = digestOf(content);
    // Made absolute because the close may be completed by a run started in another directory.
    note.kept = std::filesystem::absolute(name);
    std::string logContent;
    const bool hadLog = log.exists();
    log.close();
    if (hadLog) {
        check(logPath, readWholeFile(logPath, logContent));
        note.logDigest = digestOf(logContent);
        // Their content is already in the database file. Left in place, they would lie beside the
        // path where the new season's log is to be created.
        for (const char* end : {"-wal", "-shm"}) {
            const std::filesystem::path file = logPath.string() + end;
            check(file, removeFileDurably(file));
        }
    }
    const std::filesystem::path notePath = closeNotePathFor(dataFile.path());
    // Must be written before the first kept file is made: completeStoppedClose does nothing
    // without a note.
    check(notePath, writeNewWholeFile(notePath, noteText(note), 0600));
    reached(CloseStep::NoteWritten);
    try {
        // A hard link keeps the old file's data alive under the new name when the rename takes its
        // old name away.
        linkOrCopy(dataPath, kept.dataFile, content);
        if (hadLog) linkOrCopy(logPath, kept.log, logContent);
        // Both kept files are in one directory, so one sync covers their names.
        check(kept.dataFile, syncDirectoryOf(kept.dataFile));
        reached(CloseStep::SeasonKept);
        if (hadLog) {
            const std::filesystem::path aside = logAsidePathFor(dataFile.path());
            // Done before the data file is replaced; the other way round, a stop in between would
            // leave the new data file paired with the old season's log.
            if (::rename(logPath.c_str(), aside.c_str()) != 0) failOn(logPath, errno);
            check(aside, syncDirectoryOf(aside));
        }
        reached(CloseStep::LogMovedAside);
        check(dataFile.path(), staged.place());
    } catch (const GameLogError&) {
        // The note goes after the take-back, so a stop during it can be recovered too. The log was
        // closed above and is reopened for the caller before the error goes on. Exceptions other
        // than GameLogError are not caught here and leave the files as they stand.
        takeBack(dataFile, note);
        check(notePath, removeFileDurably(notePath));
        log = GameLog(logPath, GameLog::Access::ReadWrite);
        throw;
    }
    reached(CloseStep::Renamed);
    finish(dataFile, note);
    check(notePath, removeFileDurably(notePath));
    reached(CloseStep::Finished);
    log = GameLog(logPath, GameLog::Access::ReadWrite);
}

bool completeStoppedClose(const DataFile& dataFile) {
    const std::filesystem::path notePath = closeNotePathFor(dataFile.path());
    removeLeftovers(notePath);  // a note killed before it was in place
    if (!hasEntry(notePath)) return false;
    const CloseNote note = readNote(notePath);
    struct stat opened {};
    if (::fstat(dataFile.descriptor(), &opened) != 0) failOn(dataFile.path(), errno);
    // The staged file existed beside the old one, so the two cannot share an inode. With inode 100
    // in the note, an open file with 100 means the rename did not happen, and one with 207 means
    // it did.
    const bool made = opened.st_dev != note.device || opened.st_ino != note.inode;
    bool movedBack = false;
    if (made) {
        finish(dataFile, note);
    } else {
        movedBack = takeBack(dataFile, note);
    }
    check(notePath, removeFileDurably(notePath));
    return movedBack;
}

}  // namespace bsk
