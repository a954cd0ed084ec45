#include "core/imports/import_command.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/whole_file.h"
#include "core/data/backup_file.h"
#include "core/data/data_file.h"
#include "core/imports/csv_reader.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

constexpr int kFailed = 1;
// Opening the data file again when another program replaced it between the open and the lock.
constexpr int kOpenAttempts = 3;

int fail(std::ostream& err, std::string_view name, std::string_view reason) {
    err << "bsktball: " << printableText(name) << ": " << reason << '\n';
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

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

}  // namespace

int runImport(ImportKind kind, const std::filesystem::path& directory,
              const std::filesystem::path& csvFile, std::ostream& out, std::ostream& err) {
    const std::string csvName = csvFile.string();
    std::string csvText;
    if (const int error = readWholeFile(csvFile, csvText)) {
        return fail(err, csvName, error == EINVAL ? "not a regular file" : std::strerror(error));
    }
    const CsvTable table = readCsv(csvText);
    csvText.clear();
    if (table.problem) {
        err << printableText(csvName) << ':' << table.problem->line << ": " << table.problem->reason
            << '\n';
        return kFailed;
    }

    DataFile dataFile(directory);
    openLocked(dataFile);
    const bool creating = dataFile.status() == file_status::NotFound;
    if (!creating && dataFile.status() != file_status::Ok) {
        return fail(err, kDataFileName, fileErrorMessage(dataFile.status()));
    }
    // An empty data file (locked by the open) is set up like a missing one, under its own name.
    const bool replacingEmpty = creating && !dataFile.emptyFileName().empty();
    const std::filesystem::path dataPath = !creating        ? dataFile.path()
                                           : replacingEmpty ? directory / dataFile.emptyFileName()
                                                            : directory / kDataFileName;
    const std::string dataName = dataPath.filename().string();
    // A data file that is a symbolic link is replaced where the link points, so that the link
    // and the file it names stay one.
    std::error_code resolveError;
    std::filesystem::path replacedPath =
        creating ? dataPath : std::filesystem::canonical(dataPath, resolveError);
    if (resolveError) replacedPath = dataPath;
    std::string content;
    struct stat dataStatus {};
    if (!creating) {
        removeLeftovers(dataPath);
        if (replacedPath != dataPath) removeLeftovers(replacedPath);
        removeLeftovers(backupPathFor(dataPath));
        if (::stat(dataPath.c_str(), &dataStatus) != 0) {
            return fail(err, dataName, fileErrorMessage(statusForErrno(errno)));
        }
        // The file is read whole: one past the last record number there is (a damaged or huge
        // sparse file) is refused rather than read into memory.
        if (dataStatus.st_size > static_cast<off_t>(kLastPossibleRecord) * kRecordSize) {
            return fail(err, dataName,
                        "holds records past record 32767 (bsktball check lists what is wrong)");
        }
        if (const int error = readWholeFile(dataPath, content)) {
            return fail(err, dataName, fileErrorMessage(statusForErrno(error)));
        }
    }

    const ImportResult result = importRows(kind, table.rows, content);
    if (result.fileStatus != file_status::Ok) {
        return fail(err, dataName, fileErrorMessage(result.fileStatus));
    }
    if (!result.problems.empty()) {
        std::size_t listed = 0;
        for (const ImportProblem& problem : result.problems) {
            if (listed++ == kMaxListedProblems) break;
            err << printableText(csvName) << ':' << problem.line << ": " << problem.reason << '\n';
        }
        err << "bsktball: " << printableText(csvName) << ": nothing imported ("
            << result.problems.size() << (result.problems.size() == 1 ? " problem)" : " problems)")
            << '\n';
        return kFailed;
    }

    if (!creating && result.content == content) return 0;  // no rows: nothing to change
    if (creating) {
        if (const int error =
                writeWholeFile(dataPath, result.content, newFileMode(),
                               replacingEmpty ? Placement::Replace : Placement::New)) {
            return fail(err, dataName, fileErrorMessage(statusForErrno(error)));
        }
    } else {
        if (const int error = writeBackup(dataPath, content)) {
            return fail(err, kBackupFileName, fileErrorMessage(statusForErrno(error)));
        }
        if (const int error = writeWholeFile(replacedPath, result.content,
                                             dataStatus.st_mode & 07777, Placement::Replace)) {
            return fail(err, dataName, fileErrorMessage(statusForErrno(error)));
        }
    }
    for (const ImportedPlayer& player : result.added) {
        out << "ID " << player.id << ": "
            << cp437::toUtf8(player.lastName, cp437::LineControls::AsGlyphs);
        if (!player.firstName.empty())
            out << ", " << cp437::toUtf8(player.firstName, cp437::LineControls::AsGlyphs);
        out << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace bsk
