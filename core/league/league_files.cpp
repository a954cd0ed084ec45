/*
 * Opens the data files of a league and walks their players, turning each failure into a
 * LeagueError that begins with the file's name. openLeague does the checks up front, so the walks
 * start from files that are open and have had their first record read. The walks then hand each
 * player on together with the file it came from.
 */
#include "core/league/league_files.h"

#include <system_error>

#include "base/cp437.h"
#include "base/utf8.h"
#include "core/data/file_problem.h"
#include "core/data/player_walk.h"

namespace bsk {

std::string LeagueFile::name() const {
    // The error_code overload does not throw: a path that cannot be examined counts as no
    // directory and is returned as given. For a directory, file must already be set, as it is read
    // for the name.
    std::error_code error;
    if (std::filesystem::is_directory(given, error)) {
        return (std::filesystem::path(given) / dataFileName(*file)).string();
    }
    return given;
}

std::string LeagueFile::shownName() const {
    std::string shown;
    for (std::size_t at = 0; at < given.size();) {
        char32_t codePoint = 0;
        const std::size_t length = utf8::decodeAt(given, at, codePoint);
        if (length > 0 && codePoint >= 0x20 && codePoint != 0x7F) {
            shown.append(given, at, length);
            at += length;
        } else {
            // Takes a single byte and tries to decode again at the next one. A lone byte 0x82
            // shows as é, and a line feed as a glyph, so it cannot break a row.
            cp437::appendUtf8(shown, std::string_view(given).substr(at, 1),
                              cp437::LineControls::AsGlyphs);
            ++at;
        }
    }
    return shown;
}

std::unique_ptr<DataFile> dataFileAt(const std::string& given) {
    const std::filesystem::path path(given);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return std::make_unique<DataFile>(path);
    // "old/a.dat" splits into "old" and "a.dat"; a bare "a.dat" has no parent and gets ".". A path
    // that does not exist also comes here, and openLeague reports it when the open fails.
    const std::filesystem::path directory =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return std::make_unique<DataFile>(directory, path.filename().string());
}

void failOnLeagueFile(const LeagueFile& file, std::int16_t status) {
    throw LeagueError(file.name() + ": " + std::string(fileErrorMessage(status)));
}

std::vector<LeagueFile> openLeague(const std::vector<std::string>& paths) {
    std::vector<LeagueFile> files;
    for (const std::string& given : paths) {
        LeagueFile league{given, dataFileAt(given)};
        DataFile& file = *league.file;
        // Opening reports through status(), while reading throws DataFileError, hence the two
        // kinds of check.
        file.open(DataFile::Access::ReadShared);
        if (file.status() != file_status::Ok) {
            throw LeagueError(league.name() + ": " + dataFileOpenProblem(file));
        }
        try {
            file.readNextRecord("GETMAX");
        } catch (const DataFileError& error) {
            failOnLeagueFile(league, error.status);
        }
        for (const LeagueFile& earlier : files) {
            // Asks the data file instead of comparing the given strings, since one file can be
            // spelled in several ways. Read twice, its players would count double.
            if (earlier.file->isSameFile(file.path())) {
                throw LeagueError(league.name() + ": the same data file as " + earlier.name() +
                                  " (each file is given once)");
            }
        }
        files.push_back(std::move(league));
    }
    return files;
}

void forEachFilePlayer(const LeagueFile& file, std::string_view teamSelection,
                       std::string_view step, const LeagueVisit& visit) {
    // Only DataFileError is translated. A LeagueError thrown by visit, such as the one for a
    // repeated name in readCareers, passes through unchanged.
    try {
        forEachPlayer(
            *file.file, teamSelection, step,
            [&](std::int16_t id, const RecordBuffer& record) { visit(file, id, record); });
    } catch (const DataFileError& error) {
        failOnLeagueFile(file, error.status);
    }
}

void forEachLeaguePlayer(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                         std::string_view step, const LeagueVisit& visit) {
    for (const LeagueFile& file : files) forEachFilePlayer(file, teamSelection, step, visit);
}

}  // namespace bsk
