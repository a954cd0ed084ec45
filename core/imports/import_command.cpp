#include "core/imports/import_command.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/whole_file.h"
#include "core/data/backup_file.h"
#include "core/data/data_file.h"
#include "core/data/file_problem.h"
#include "core/gamelog/backup_pair.h"
#include "core/gamelog/game_change.h"
#include "core/gamelog/game_text.h"
#include "core/gamelog/game_views.h"
#include "core/imports/csv_reader.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

constexpr int kFailed = 1;
// After a failure that follows the report on standard output, which must not be taken for
// players added.
constexpr const char* kNothingImported = "; nothing imported";
// Opening the data file again when another program replaced it between the open and the lock.
constexpr int kOpenAttempts = 3;

// "1 player", "8 players".
std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

int fail(std::ostream& err, std::string_view name, std::string_view reason) {
    err << "bsktball: " << printableText(name) << ": " << reason << '\n';
    return kFailed;
}

// A failure of the game log or the backup pair: its message names the file.
int failOnLog(std::ostream& err, const GameLogError& error, std::string_view after = {}) {
    err << "bsktball: " << error.what() << after << '\n';
    return kFailed;
}

// The data file of directory, opened and locked, still the file of its name.
void openLocked(DataFile& dataFile) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        dataFile.open();
        if (dataFile.status() != file_status::Ok) return;
        if (dataFile.isSameFile(dataFile.path())) return;
        dataFile.close();
    }
    dataFile.setStatus(file_status::FileLost);
}

// What an accepted import reports.
std::string doneText(ImportKind kind, const ImportResult& result) {
    std::string text;
    if (kind == ImportKind::Games) {
        return counted(result.players, "player") + ", " +
               counted(static_cast<std::size_t>(result.points), "point") + "\n";
    }
    for (const ImportedPlayer& player : result.added) {
        text += "ID " + std::to_string(player.id) + ": " +
                cp437::toUtf8(player.lastName, cp437::LineControls::AsGlyphs);
        if (!player.firstName.empty()) {
            text += ", " + cp437::toUtf8(player.firstName, cp437::LineControls::AsGlyphs);
        }
        if (player.fileId) text += " (id " + *player.fileId + " in the file)";
        text += '\n';
    }
    return text + counted(result.added.size(), "player") + " added\n";
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

// Where the import writes: the data file found, or the one it creates (in place of an empty
// one, under that one's name).
struct ImportTarget {
    bool creating = false;
    bool replacingEmpty = false;
    std::filesystem::path dataPath;
    std::string dataName;
    // A data file that is a symbolic link is replaced where the link points, so that the link
    // and the file it names stay one.
    std::filesystem::path replacedPath;
};

ImportTarget importTargetOf(const DataFile& dataFile, const std::filesystem::path& directory) {
    ImportTarget target;
    // A name that was found but opens as no file (a dangling symbolic link) is not created
    // over; an empty file found is set up like a missing one.
    target.creating = dataFile.status() == file_status::NotFound &&
                      (dataFile.foundName().empty() || !dataFile.emptyFileName().empty());
    // An empty data file (locked by the open) is set up like a missing one, under its own name.
    target.replacingEmpty = target.creating && !dataFile.emptyFileName().empty();
    target.dataPath = !target.creating        ? dataFile.path()
                      : target.replacingEmpty ? directory / dataFile.emptyFileName()
                                              : directory / kDataFileName;
    target.dataName = target.dataPath.filename().string();
    std::error_code resolveError;
    target.replacedPath = target.creating
                              ? target.dataPath
                              : std::filesystem::canonical(target.dataPath, resolveError);
    if (resolveError) target.replacedPath = target.dataPath;
    return target;
}

// The locked data file read whole into content, after what an earlier run left is removed.
int readDataFile(const ImportTarget& target, int dataFd, std::string& content, std::ostream& err) {
    removeLeftovers(target.dataPath);
    if (target.replacedPath != target.dataPath) removeLeftovers(target.replacedPath);
    removeLeftovers(backupPathFor(target.dataPath));
    struct stat dataStatus {};
    if (::fstat(dataFd, &dataStatus) != 0) {
        return fail(err, target.dataName, fileProblem(errno));
    }
    // The file is read whole: one past the last record number there is (a damaged or huge
    // sparse file) is refused rather than read into memory.
    if (dataStatus.st_size > static_cast<off_t>(kLastPossibleRecord) * kRecordSize) {
        return fail(err, target.dataName,
                    "holds records past record 32767 (bsktball check lists what is wrong)");
    }
    if (const int error = readWholeFile(dataFd, content)) {
        return fail(err, target.dataName, fileProblem(error));
    }
    return 0;
}

// The CSV file's rows read into import: a file that cannot be read, or one that is not CSV,
// fails.
int readRows(RowImport& import, int csvFd, const std::string& csvName,
             std::optional<char> separator, std::ostream& err) {
    CsvReader reader(import, separator);
    if (const int error = reader.readFile(csvFd)) {
        return fail(err, csvName, std::strerror(error));
    }
    if (reader.problem()) {
        err << printableText(csvName) << ':' << reader.problem()->line << ": "
            << reader.problem()->reason << '\n';
        return kFailed;
    }
    return 0;
}

// The rows' problems, at most kMaxListedProblems of them, and their count.
int listProblems(const ImportResult& result, const std::string& csvName, std::ostream& err) {
    std::size_t listed = 0;
    for (const ImportProblem& problem : result.problems) {
        if (listed++ == kMaxListedProblems) break;
        err << printableText(csvName) << ':' << problem.line << ": " << problem.reason << '\n';
    }
    err << "bsktball: " << printableText(csvName) << ": nothing imported (" << result.problemCount
        << (result.problemCount == 1 ? " problem)" : " problems)") << '\n';
    return kFailed;
}

// The new data file in place: created, or the backup pair kept and the data file replaced (by
// the four steps with the log when the import makes a game).
int putInPlace(const ImportTarget& target, DataFile& dataFile, GameLog* log,
               const std::string& content, const std::string& newContent,
               const std::optional<LogChange>& change, std::ostream& err) {
    const int dataFd = dataFile.descriptor();
    if (target.creating) {
        if (const int error = target.replacingEmpty
                                  ? replaceWholeFile(target.dataPath, newContent, dataFd)
                                  : writeNewWholeFile(target.dataPath, newContent, newFileMode())) {
            return fail(err, target.dataName, fileProblem(error) + kNothingImported);
        }
        return 0;
    }
    try {
        backUpPair(dataFile, *log, content);
        if (change) {
            changeTotals(dataFile, *log, newContent, *change);
            return 0;
        }
    } catch (const GameLogError& error) {
        return failOnLog(err, error, kNothingImported);
    }
    if (const int error = replaceWholeFile(target.replacedPath, newContent, dataFd)) {
        return fail(err, target.dataName, fileProblem(error) + kNothingImported);
    }
    return 0;
}

// The game the rows make, or the reason it is refused (the players of several teams, a box
// score logged before); its line is printed to out.
int gameChange(const GameLog& log, const std::string& content, const std::string& newContent,
               const GameDetails& details, bool again, const std::string& csvName,
               std::optional<LogChange>& change, std::ostream& out, std::ostream& err) {
    const ImportedGame imported = importedGame(content, newContent);
    if (imported.severalTeams) {
        return fail(err, csvName,
                    "import one file per team; each team's game names the other as opponent");
    }
    if (!again) {
        if (const std::optional<Game> same = log.sameBoxScore(details.date, imported.lines)) {
            return fail(err, csvName,
                        "the same box score is already game " + std::to_string(same->id) + " (" +
                            shownText(same->date) +
                            (same->opponent.empty() ? "" : ", " + shownText(same->opponent)) +
                            "); --again imports it once more");
        }
    }
    change.emplace();
    change->kind = LogChange::Kind::AddGame;
    change->game = gameOf(imported, details, csvName);
    change->lines = imported.lines;
    GameSummary summary{change->game, 0, static_cast<std::int32_t>(imported.lines.size())};
    summary.game.id = log.nextGameId();
    for (const GameLine& line : imported.lines) summary.teamPoints += line.points();
    out << gameDoneLine(summary) << '\n';
    return 0;
}

}  // namespace

int runImport(ImportKind kind, const std::filesystem::path& directory,
              const std::filesystem::path& csvFile, std::ostream& out, std::ostream& err,
              const ImportSettings& options, const GameDetails& details) {
    const std::string csvName = csvFile.string();
    int openError = 0;
    const UniqueFd csv = openRegularFile(csvFile, openError);
    if (openError != 0) {
        return fail(err, csvName,
                    openError == EINVAL ? "not a regular file" : std::strerror(openError));
    }

    DataFile dataFile(directory);
    openLocked(dataFile);
    const ImportTarget target = importTargetOf(dataFile, directory);
    if (!target.creating && dataFile.status() != file_status::Ok) {
        return fail(err, dataFileName(dataFile), dataFileOpenProblem(dataFile));
    }
    // The locked data file (or the empty one in its place): read through it, and what replaces
    // it or backs it up takes its owner, mode, ACL and attributes from it.
    const int dataFd = dataFile.descriptor();
    std::string content;
    std::optional<GameLog> log;
    if (!target.creating) {
        // Before anything else, a change of the totals and the log that was stopped is
        // completed or undone.
        try {
            log.emplace(GameLog::pathFor(target.dataPath), GameLog::Access::ReadWrite);
            completePendingChanges(dataFile, *log);
        } catch (const GameLogError& error) {
            return failOnLog(err, error);
        }
        if (const int status = readDataFile(target, dataFd, content, err)) return status;
    }

    // The rows are checked and applied as they are read: memory holds the data file's image
    // and what the rows add to it, not the rows.
    RowImport import(kind, content, options);
    if (import.unsoundFile()) {
        return fail(err, target.dataName, "not a sound data file; bsktball check lists why");
    }
    if (const int status = readRows(import, csv.get(), csvName, options.separator, err)) {
        return status;
    }
    const ImportResult result = import.finish();
    if (!result.problems.empty()) return listProblems(result, csvName, err);

    const bool noRows = kind == ImportKind::Players ? result.added.empty() : result.players == 0;
    if (!target.creating && noRows) {
        out << "no rows; the data file is unchanged\n";
        out.flush();
        return 0;
    }
    // A backup name taken by a directory is refused before the report is out.
    struct stat backupStatus {};
    if (!target.creating && ::lstat(backupPathFor(target.dataPath).c_str(), &backupStatus) == 0 &&
        S_ISDIR(backupStatus.st_mode)) {
        return fail(err, kBackupFileName, fileProblem(EISDIR) + "; the backup cannot be kept");
    }
    std::optional<LogChange> change;
    if (kind == ImportKind::Games && log) {
        try {
            if (const int status = gameChange(*log, content, result.content, details, options.again,
                                              csvName, change, out, err)) {
                return status;
            }
        } catch (const GameLogError& error) {
            return failOnLog(err, error);
        }
    }
    // What the import reports is out before anything changes: when it cannot be written,
    // nothing is imported, and a script that runs the import again adds the players once.
    for (const ImportProblem& note : result.notes) {
        err << printableText(csvName) << ':' << note.line << ": " << note.reason << '\n';
    }
    // An import of games that makes a game prints the game's line instead of its sums.
    if (!change) out << doneText(kind, result);
    out.flush();
    if (!out) {
        return fail(err, "standard output", std::string("cannot be written") + kNothingImported);
    }
    return putInPlace(target, dataFile, log ? &*log : nullptr, content, result.content, change,
                      err);
}

}  // namespace bsk
