#pragma once
// The data files of a league (or of several seasons) read together: each opened under its own
// shared lock, all of them before anything is written, and their players walked in the order
// the files are given, then by ID, each player with its own file's ID.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_file.h"

namespace bsk {

// "PATH: reason" for a file of the league that cannot be used.
struct LeagueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One file of the league, open and locked.
struct LeagueFile {
    std::string given;  // the path as given: a data file, or a directory that holds BSKTBALL.DAT
    std::unique_ptr<DataFile> file;

    // The file's name in messages: the path as given, with the data file's name for a
    // directory.
    std::string name() const;
    // The path as given as the file column shows it: UTF-8 as it is, a byte that is not UTF-8
    // or a control byte as its code page 437 glyph.
    std::string shownName() const;
};

// Where the path given names a data file: a directory's BSKTBALL.DAT (found in any case), or
// the file of that name.
std::unique_ptr<DataFile> dataFileAt(const std::string& given);

// Opens every path, each under a shared lock with its control record read. A file that cannot
// be opened, read or locked, a damaged control record, or one file given twice throws
// LeagueError naming it (the files opened before are closed again).
std::vector<LeagueFile> openLeague(const std::vector<std::string>& paths);

// Calls visit(file, id, record) for each player that teamSelection takes, file after file.
// A failing read throws LeagueError naming the file.
using LeagueVisit = std::function<void(const LeagueFile&, std::int16_t, const RecordBuffer&)>;
// The same over one file.
void forEachFilePlayer(const LeagueFile& file, std::string_view teamSelection,
                       std::string_view step, const LeagueVisit& visit);
void forEachLeaguePlayer(const std::vector<LeagueFile>& files, std::string_view teamSelection,
                         std::string_view step, const LeagueVisit& visit);

// The LeagueError for a read of file that failed with status.
[[noreturn]] void failOnLeagueFile(const LeagueFile& file, std::int16_t status);

}  // namespace bsk
